// OpenGL 3 renderer back end: every surface, the framebuffer included, is a
// texture drawn into through one framebuffer object. Quads are collected in a
// client-side batch and drawn with one call whenever the drawing state
// changes, before a texture is changed or freed, and at the end of a frame.
// The window shows the framebuffer scaled by a whole factor and letterboxed,
// through a linearly filtered upscaled copy when the picture is not a whole
// multiple of the framebuffer.

#include "../Rendering.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include <glad/gl.h>

#include "../ClipCopy.h"
#include "../Letterbox.h"
#include "../Platform.h"
#include "RenderingInternal.h"
#include "Window.h"

// Draws surfaces, solid fills and glyphs by queueing clipped quads and comparing a new request
// with the state the queued ones were set up for. RenderBackend_Init has to succeed first, since
// it creates the context, programs, buffers and framebuffer object that the rest relies on. When
// mode, textures or colour differ, the drawing functions flush the queue, set up the new state and
// record it in the last_ variables. Uploads and texture creation borrow the texture binding and
// put last_source_texture back. RenderBackend_DrawScreen finally sends the framebuffer surface to
// the window.
struct RenderBackend_Surface
{
	// GL texture name; 0 is kept for window_surface, which stands for the window itself and owns
	// no texture.
	GLuint texture;
	size_t width;
	size_t height;
};

// A one-channel texture holding glyph coverage. It has a type of its own, so it cannot be passed
// where a drawable surface is expected.
struct RenderBackend_GlyphAtlas
{
	GLuint texture;
	size_t width;
	size_t height;
};

// A linked shader program with its uniform locations. An id of 0 means the program is not built.
// Only the locations that a program's shaders declare are filled in by RenderBackend_Init.
struct Program
{
	GLuint id;
	GLint vertex_transform;
	GLint texture_coordinate_transform;
	GLint colour;
};

enum RenderMode
{
	// Matches no drawing mode, so the next draw call is forced to set up its state from scratch.
	MODE_BLANK = 0,
	MODE_DRAW_SURFACE = 1,
	MODE_DRAW_SURFACE_WITH_TRANSPARENCY = 2,
	MODE_COLOUR_FILL = 3,
	MODE_DRAW_GLYPH = 4
};

// One quad: six vertices of (x, y, u, v).
struct Vertex
{
	// x and y are destination pixels and u and v are source texels, not fractions; the vertex
	// shaders scale both.
	GLfloat x, y, u, v;
};

// Copied to GL as raw bytes, so it must stay a plain run of floats: 6 vertices of 4 floats make 96
// bytes. FlushVertexBuffer and the attribute stride set in RenderBackend_Init depend on this
// layout.
struct Quad
{
	Vertex vertices[6];
};

namespace
{

// Handed to the caller by RenderBackend_Init but freed in RenderBackend_Deinit. While it is null,
// drawing the screen and handling a resize do nothing.
RenderBackend_Surface *framebuffer_surface;
// Null when no intermediate copy is wanted or when it could not be created; the framebuffer is
// then drawn straight to the window.
RenderBackend_Surface *upscaled_framebuffer_surface;
RenderBackend_Surface window_surface;
// Where the picture lies inside the window, in window pixels counted from the top left.
RenderBackend_Rect window_rect;

GLuint framebuffer_id;
GLuint vertex_array_id;
GLuint vertex_buffer_id;

Program program_texture;
Program program_texture_colour_key;
Program program_colour_fill;
Program program_glyph;

// The state the queued quads were set up for. A quad may join the batch only if it needs exactly
// this state.
int last_render_mode;
// 0 after a fill, which reads no texture, and after the texture has been forgotten.
GLuint last_source_texture;
// 0 means the window or no destination yet, because both have texture name 0.
GLuint last_destination_texture;
unsigned char last_fill_red, last_fill_green, last_fill_blue;
unsigned char last_glyph_red, last_glyph_green, last_glyph_blue;

Quad *local_vertex_buffer;
// Capacity in quads, not bytes.
size_t local_vertex_buffer_size;
// Number of queued quads, and so also the index of the next free one.
size_t current_vertex_buffer_slot;

// Read from the driver in RenderBackend_Init before the first texture is made, since CreateTexture
// checks sizes against it.
GLint max_texture_size;

// The atlas and destination chosen for the following glyphs.
RenderBackend_GlyphAtlas *glyph_atlas;
// Cleared when that surface is freed, so that RenderBackend_DrawGlyph cannot follow a dangling
// pointer.
RenderBackend_Surface *glyph_destination_surface;

const char *const vertex_shader_plain =
	"#version 150 core\n"
	"uniform mat4 vertex_transform;\n"
	"in vec2 input_vertex_coordinates;\n"
	"void main()\n"
	"{\n"
	"	gl_Position = vec4(input_vertex_coordinates.x, input_vertex_coordinates.y, 0.0, 1.0) * vertex_transform;\n"
	"}\n";

// Scales texel coordinates to the 0..1 range that texture() expects: with a texture 256 wide, u =
// 64 becomes 0.25.
const char *const vertex_shader_texture =
	"#version 150 core\n"
	"uniform mat4 vertex_transform;\n"
	"uniform vec2 texture_coordinate_transform;\n"
	"in vec2 input_vertex_coordinates;\n"
	"in vec2 input_texture_coordinates;\n"
	"out vec2 texture_coordinates;\n"
	"void main()\n"
	"{\n"
	"	texture_coordinates = input_texture_coordinates * texture_coordinate_transform;\n"
	"	gl_Position = vec4(input_vertex_coordinates.x, input_vertex_coordinates.y, 0.0, 1.0) * vertex_transform;\n"
	"}\n";

const char *const fragment_shader_texture =
	"#version 150 core\n"
	"uniform sampler2D tex;\n"
	"in vec2 texture_coordinates;\n"
	"out vec4 fragment;\n"
	"void main()\n"
	"{\n"
	"	fragment = texture(tex, texture_coordinates);\n"
	"}\n";

// Pure black counts as transparent. The exact comparison works because a stored byte of 0 reads
// back as exactly 0.0, while a byte of 1 reads as 1/255 and is kept. Discarded pixels leave the
// destination as it was, so no blending is needed.
const char *const fragment_shader_texture_colour_key =
	"#version 150 core\n"
	"uniform sampler2D tex;\n"
	"in vec2 texture_coordinates;\n"
	"out vec4 fragment;\n"
	"void main()\n"
	"{\n"
	"	vec4 texel = texture(tex, texture_coordinates);\n"
	"	if (texel.r == 0.0 && texel.g == 0.0 && texel.b == 0.0)\n"
	"		discard;\n"
	"	fragment = texel;\n"
	"}\n";

const char *const fragment_shader_colour_fill =
	"#version 150 core\n"
	"uniform vec4 colour;\n"
	"out vec4 fragment;\n"
	"void main()\n"
	"{\n"
	"	fragment = colour;\n"
	"}\n";

// The atlas has only a red channel, which serves as alpha here: a texel of 0 leaves the
// destination alone and 255 paints the full text colour.
const char *const fragment_shader_glyph =
	"#version 150 core\n"
	"uniform sampler2D tex;\n"
	"uniform vec4 colour;\n"
	"in vec2 texture_coordinates;\n"
	"out vec4 fragment;\n"
	"void main()\n"
	"{\n"
	"	fragment = colour * vec4(1.0, 1.0, 1.0, texture(tex, texture_coordinates).r);\n"
	"}\n";

////////////////////
// OpenGL error hook
////////////////////

const char *GLErrorText(GLenum code)
{
	switch (code)
	{
	case GL_INVALID_ENUM:
		return "An unacceptable value was specified for enumerated argument";
	case GL_INVALID_VALUE:
		return "A numeric argument is out of range";
	case GL_INVALID_OPERATION:
		return "The specified operation is not allowed in the current state";
	case GL_OUT_OF_MEMORY:
		return "There is not enough memory left to execute the command";
	case GL_INVALID_FRAMEBUFFER_OPERATION:
		return "The framebuffer object is not complete";
	default:
		return "Unknown error";
	}
}

} // namespace

// glad runs this after a wrapped GL call, so an error is logged with the name of the call that
// raised it. Reading the error also clears it, which keeps it from being reported again after the
// next call.
void RenderBackend_OpenGL3_PostGLCallCallback(void *ret, const char *name, GLADapiproc apiproc, int len_args, ...)
{
	(void)ret;
	(void)apiproc;
	(void)len_args;

	// The raw pointer: the wrapped glGetError would run this hook again.
	const GLenum error = glad_glGetError();

	if (error != GL_NO_ERROR)
		Backend_PrintError("Error %d in %s: %s", (int)error, name, GLErrorText(error));
}

////////////////////
// Helpers
////////////////////

bool RenderBackend_OpenGL3_ClipCopy(const RenderBackend_Rect *rect, size_t source_width, size_t source_height, long long x, long long y, size_t destination_width, size_t destination_height, RenderBackend_Rect *source_out, RenderBackend_Rect *destination_out)
{
	// A false result means nothing is left to copy; RenderBackend_Blit and RenderBackend_DrawGlyph
	// then return without touching the batch.
	return RenderBackend_ClipCopy(rect, source_width, source_height, x, y, destination_width, destination_height, source_out, destination_out);
}

namespace
{

// Unpack alignment for rows of `row_bytes` bytes.
GLint UnpackAlignment(size_t row_bytes)
{
	// The largest alignment GL accepts that divides the row length, so that GL assumes no padding
	// between rows. A row of 320 RGB pixels has 960 bytes, remainder 0, and gives 8; 322 pixels
	// have 966 bytes, remainder 6, and give 2; 321 pixels have 963 bytes, remainder 3, and give 1.
	static const GLint alignments[8] = {8, 1, 2, 1, 4, 1, 2, 1};
	return alignments[row_bytes % 8];
}

// Builds a program from two sources and returns its name, or 0 after logging the reason and
// releasing whatever was created so far.
GLuint CompileShader(const char *vertex_shader_source, const char *fragment_shader_source)
{
	GLint shader_status;

	GLuint program_id = glCreateProgram();

	GLuint vertex_shader = glCreateShader(GL_VERTEX_SHADER);
	glShaderSource(vertex_shader, 1, &vertex_shader_source, NULL);
	glCompileShader(vertex_shader);

	// A bad source raises no GL error by itself, so the status has to be asked for.
	glGetShaderiv(vertex_shader, GL_COMPILE_STATUS, &shader_status);
	if (shader_status != GL_TRUE)
	{
		char buffer[0x400];
		glGetShaderInfoLog(vertex_shader, sizeof(buffer), NULL, buffer);
		Backend_PrintError("Vertex shader error: %s", buffer);
		glDeleteShader(vertex_shader);
		glDeleteProgram(program_id);
		return 0;
	}

	glAttachShader(program_id, vertex_shader);

	GLuint fragment_shader = glCreateShader(GL_FRAGMENT_SHADER);
	glShaderSource(fragment_shader, 1, &fragment_shader_source, NULL);
	glCompileShader(fragment_shader);

	glGetShaderiv(fragment_shader, GL_COMPILE_STATUS, &shader_status);
	if (shader_status != GL_TRUE)
	{
		char buffer[0x400];
		glGetShaderInfoLog(fragment_shader, sizeof(buffer), NULL, buffer);
		Backend_PrintError("Fragment shader error: %s", buffer);
		// The vertex shader is already attached, so its deletion is only a mark until the program
		// goes too.
		glDeleteShader(fragment_shader);
		glDeleteShader(vertex_shader);
		glDeleteProgram(program_id);
		return 0;
	}

	glAttachShader(program_id, fragment_shader);

	// Locations take effect at link time, so they must be bound before it. The numbers match the
	// attribute pointers set in RenderBackend_Init. The plain vertex shader has no texture
	// coordinates, and GL accepts binding a name that a shader does not use.
	glBindAttribLocation(program_id, 1, "input_vertex_coordinates");
	glBindAttribLocation(program_id, 2, "input_texture_coordinates");

	glLinkProgram(program_id);

	// The program keeps the attached shaders alive; these marks free them with it.
	glDeleteShader(vertex_shader);
	glDeleteShader(fragment_shader);

	glGetProgramiv(program_id, GL_LINK_STATUS, &shader_status);
	if (shader_status != GL_TRUE)
	{
		char buffer[0x400];
		glGetProgramInfoLog(program_id, sizeof(buffer), NULL, buffer);
		Backend_PrintError("Shader linker error: %s", buffer);
		glDeleteProgram(program_id);
		return 0;
	}

	return program_id;
}

// The matrix that maps destination pixels to -1..1, column by column. The
// window (texture 0) is flipped so that the first row is at the top.
void SetTransform(const Program *program, const RenderBackend_Surface *destination, bool glyph)
{
	const GLfloat width = (GLfloat)destination->width;
	const GLfloat height = (GLfloat)destination->height;
	const bool window_destination = destination->texture == 0;

	// The shaders multiply the vector from the left, so each row written here computes one output
	// coordinate. With a width of 320, x = 0 gives -1 and x = 320 gives 2 - 1 = 1. For a texture y
	// = 0 gives -1, its first row in memory; for the window it gives 1, the top edge.
	const GLfloat matrix[4 * 4] = {
		2.0f / width, 0.0f, 0.0f, -1.0f,
		0.0f, window_destination ? -2.0f / height : 2.0f / height, 0.0f, window_destination ? 1.0f : -1.0f,
		0.0f, 0.0f, glyph ? 1.0f : 0.0f, 0.0f,
		0.0f, 0.0f, 0.0f, 1.0f};

	// Sets a uniform of the program in use, so glUseProgram must have been called for this program
	// first.
	glUniformMatrix4fv(program->vertex_transform, 1, GL_FALSE, matrix);
}

void SetTextureTransform(const Program *program, size_t width, size_t height)
{
	glUniform2f(program->texture_coordinate_transform, 1.0f / (GLfloat)width, 1.0f / (GLfloat)height);
}

// Works on the framebuffer object bound at the moment, which must be framebuffer_id, as GL's
// default framebuffer accepts no texture. For the window the attachment becomes 0 and only the
// viewport counts; RenderBackend_DrawScreen binds the default framebuffer afterwards.
void AttachDestination(const RenderBackend_Surface *destination)
{
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination->texture, 0);
	glViewport(0, 0, (GLsizei)destination->width, (GLsizei)destination->height);
}

// Draws the queued quads with whatever GL state is current. It therefore has to run before a
// program, uniform, binding or attachment they depend on is changed.
void FlushVertexBuffer()
{
	if (current_vertex_buffer_slot == 0)
		return;

	// Replaces the buffer's storage but not the buffer object, so the attribute pointers stay
	// valid. Three queued quads give 288 bytes and 18 vertices.
	glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(current_vertex_buffer_slot * sizeof(Quad)), local_vertex_buffer, GL_STREAM_DRAW);
	glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(current_vertex_buffer_slot * 6));

	current_vertex_buffer_slot = 0;
}

// The next free quad of the batch, or null when the batch could not grow.
Quad *GetQuadSlot()
{
	const size_t needed = current_vertex_buffer_slot + 1;

	if (needed > local_vertex_buffer_size)
	{
		// Grows to the next power of two that is large enough, which keeps reallocations rare:
		// with 4 slots full, 5 are needed and the capacity becomes 8.
		size_t capacity = 1;
		while (capacity < needed)
			capacity <<= 1;

		// The result is kept apart until it is checked, so a failure leaves the old buffer and its
		// queued quads usable.
		Quad *grown = (Quad *)realloc(local_vertex_buffer, capacity * sizeof(Quad));

		if (grown == NULL)
		{
			Backend_PrintError("Couldn't expand vertex buffer");
			return NULL;
		}

		local_vertex_buffer = grown;
		local_vertex_buffer_size = capacity;
	}

	// The slot counts as queued from here on, so the caller must fill in all six vertices. The
	// pointer holds only until the next call, which may move the buffer.
	return &local_vertex_buffer[current_vertex_buffer_slot++];
}

// Expects rectangles that are already clipped and state that is already set up. A null texture
// rectangle is for fills, whose program reads no texture coordinates. If the batch cannot grow,
// the quad is dropped.
void AddQuad(const RenderBackend_Rect *destination, const RenderBackend_Rect *texture)
{
	Quad *quad = GetQuadSlot();

	if (quad == NULL)
		return;

	const GLfloat left = (GLfloat)destination->left;
	const GLfloat top = (GLfloat)destination->top;
	const GLfloat right = (GLfloat)destination->right;
	const GLfloat bottom = (GLfloat)destination->bottom;

	const GLfloat u_left = texture != NULL ? (GLfloat)texture->left : 0.0f;
	const GLfloat v_top = texture != NULL ? (GLfloat)texture->top : 0.0f;
	const GLfloat u_right = texture != NULL ? (GLfloat)texture->right : 0.0f;
	const GLfloat v_bottom = texture != NULL ? (GLfloat)texture->bottom : 0.0f;

	// Two triangles that share the diagonal from top left to bottom right.
	quad->vertices[0] = Vertex{left, top, u_left, v_top};
	quad->vertices[1] = Vertex{right, top, u_right, v_top};
	quad->vertices[2] = Vertex{right, bottom, u_right, v_bottom};
	quad->vertices[3] = Vertex{left, top, u_left, v_top};
	quad->vertices[4] = Vertex{right, bottom, u_right, v_bottom};
	quad->vertices[5] = Vertex{left, bottom, u_left, v_bottom};
}

// Makes a texture of the given size and format, without contents, clamped to
// the edge. Null when the size cannot be a texture.
RenderBackend_Surface *CreateTexture(size_t width, size_t height, GLint internal_format, GLenum format, GLint filter)
{
	// Also keeps the casts to GLsizei below in range.
	if (width == 0 || height == 0 || width > (size_t)max_texture_size || height > (size_t)max_texture_size)
		return NULL;

	RenderBackend_Surface *surface = (RenderBackend_Surface *)malloc(sizeof(RenderBackend_Surface));

	if (surface == NULL)
		return NULL;

	glGenTextures(1, &surface->texture);
	glBindTexture(GL_TEXTURE_2D, surface->texture);
	glTexImage2D(GL_TEXTURE_2D, 0, internal_format, (GLsizei)width, (GLsizei)height, 0, format, GL_UNSIGNED_BYTE, NULL);
	// GL's default minifying filter expects mipmaps. Only level 0 exists here, so without this the
	// texture would be incomplete and could not be sampled.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);

	// Queued quads sample whatever is bound when they are flushed, so the batch's own source has
	// to be bound again.
	glBindTexture(GL_TEXTURE_2D, last_source_texture);

	surface->width = width;
	surface->height = height;

	return surface;
}

// Surfaces have no alpha channel; three bytes per pixel match the layout
// RenderBackend_UploadSurface takes.
RenderBackend_Surface *CreateSurfaceFiltered(size_t width, size_t height, GLint filter)
{
	return CreateTexture(width, height, GL_RGB8, GL_RGB, filter);
}

// Flushes and forgets the batch's textures when they are this one, so that
// no pending quad outlives it and a later texture of the same name starts a
// new batch.
void ForgetTexture(GLuint texture)
{
	// Both tests are needed, as a texture can be the source of one batch and the destination of
	// the next. If both hold, the second flush finds the queue empty.
	if (texture == last_source_texture)
	{
		FlushVertexBuffer();
		last_source_texture = 0;
	}

	if (texture == last_destination_texture)
	{
		FlushVertexBuffer();
		last_destination_texture = 0;
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
	}
}

// Queues a textured quad. The two rectangles may differ in size, in which case the source is
// scaled with its own texture filter; RenderBackend_DrawScreen relies on this.
void Blit(RenderBackend_Surface *source_surface, const RenderBackend_Rect *source_rect, RenderBackend_Surface *destination_surface, const RenderBackend_Rect *destination_rect, bool colour_key)
{
	const int render_mode = colour_key ? MODE_DRAW_SURFACE_WITH_TRANSPARENCY : MODE_DRAW_SURFACE;

	// Sizes need no comparison because a texture's size is fixed once made. The window can change
	// size under the same name 0, so RenderBackend_HandleWindowResize resets the mode instead.
	if (last_render_mode != render_mode || last_source_texture != source_surface->texture || last_destination_texture != destination_surface->texture)
	{
		// Must come before the setup below, or the queued quads would be drawn with the new
		// program and into the new destination.
		FlushVertexBuffer();

		last_render_mode = render_mode;
		last_source_texture = source_surface->texture;
		last_destination_texture = destination_surface->texture;

		const Program *program = colour_key ? &program_texture_colour_key : &program_texture;

		AttachDestination(destination_surface);
		glUseProgram(program->id);
		SetTextureTransform(program, source_surface->width, source_surface->height);
		SetTransform(program, destination_surface, false);
		glDisable(GL_BLEND);
		// Fills switch this attribute off, so it has to be switched on again here.
		glEnableVertexAttribArray(2);
		glBindTexture(GL_TEXTURE_2D, source_surface->texture);
	}

	AddQuad(destination_rect, source_rect);
}

} // namespace

////////////////////
// Test-only accessors
////////////////////

void RenderBackend_OpenGL3_Flush()
{
	FlushVertexBuffer();
}

// Returns tightly packed RGB rows, first row of the surface first, because surfaces are drawn
// without the flip used for the window. Gives false for null and for the window surface.
bool RenderBackend_OpenGL3_ReadSurface(RenderBackend_Surface *surface, std::vector<unsigned char> *rgb)
{
	if (surface == NULL || surface->texture == 0)
		return false;

	// Brings pending drawing into the result, and does so while the batch's own destination is
	// still attached.
	FlushVertexBuffer();

	rgb->assign(surface->width * surface->height * 3, 0);

	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture, 0);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, (GLsizei)surface->width, (GLsizei)surface->height, GL_RGB, GL_UNSIGNED_BYTE, rgb->data());
	// The batch still counts on its destination being attached, so it is put back; the viewport
	// was not changed.
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, last_destination_texture, 0);

	return true;
}

GLuint RenderBackend_OpenGL3_GetSurfaceTexture(const RenderBackend_Surface *surface)
{
	return surface != NULL ? surface->texture : 0;
}

bool RenderBackend_OpenGL3_GetSurfaceSize(const RenderBackend_Surface *surface, size_t *width, size_t *height)
{
	if (surface == NULL)
		return false;

	*width = surface->width;
	*height = surface->height;
	return true;
}

RenderBackend_Surface *RenderBackend_OpenGL3_GetUpscaledFramebuffer()
{
	return upscaled_framebuffer_surface;
}

RenderBackend_Rect RenderBackend_OpenGL3_GetWindowRect()
{
	return window_rect;
}

size_t RenderBackend_OpenGL3_GetBatchCapacity()
{
	return local_vertex_buffer_size;
}

size_t RenderBackend_OpenGL3_GetBatchCount()
{
	return current_vertex_buffer_slot;
}

////////////////////
// Window and framebuffer
////////////////////

namespace
{

// Also works on a partly built set, as when one of the four failed to compile. Zeroing the entries
// makes a second call do nothing.
void DeletePrograms()
{
	if (program_glyph.id != 0)
		glDeleteProgram(program_glyph.id);
	if (program_colour_fill.id != 0)
		glDeleteProgram(program_colour_fill.id);
	if (program_texture_colour_key.id != 0)
		glDeleteProgram(program_texture_colour_key.id);
	if (program_texture.id != 0)
		glDeleteProgram(program_texture.id);

	program_glyph = Program();
	program_colour_fill = Program();
	program_texture_colour_key = Program();
	program_texture = Program();
}

// Drops queued quads without drawing them. The buffer itself is kept, so this needs no GL context.
void ResetBatchState()
{
	last_render_mode = MODE_BLANK;
	last_source_texture = 0;
	last_destination_texture = 0;
	last_fill_red = last_fill_green = last_fill_blue = 0;
	last_glyph_red = last_glyph_green = last_glyph_blue = 0;
	current_vertex_buffer_slot = 0;
	glyph_atlas = NULL;
	glyph_destination_surface = NULL;
}

} // namespace

// Returns the framebuffer surface that the game draws into, or null with the GL objects and the
// window released again.
RenderBackend_Surface *RenderBackend_Init(const char *window_title, size_t screen_width, size_t screen_height, bool fullscreen)
{
	gladSetGLPostCallback(RenderBackend_OpenGL3_PostGLCallCallback);

	// Passed by address so that the window code can report a different size. The framebuffer keeps
	// the screen size, and the two are reconciled in RenderBackend_HandleWindowResize.
	size_t window_width = screen_width;
	size_t window_height = screen_height;

	if (!WindowBackend_OpenGL_CreateWindow(window_title, &window_width, &window_height, fullscreen))
		return NULL;

	ResetBatchState();

	Backend_PrintInfo("GL_VENDOR = %s", (const char *)glGetString(GL_VENDOR));
	Backend_PrintInfo("GL_RENDERER = %s", (const char *)glGetString(GL_RENDERER));
	Backend_PrintInfo("GL_VERSION = %s", (const char *)glGetString(GL_VERSION));
	Backend_PrintInfo("GL_SHADING_LANGUAGE_VERSION = %s", (const char *)glGetString(GL_SHADING_LANGUAGE_VERSION));

	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size);

	// Set once; drawing modes only switch blending on or off. A glyph texel of 51 has alpha 0.2,
	// so the result is 0.2 of the text colour plus 0.8 of what was there.
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);

	// The core profile draws nothing without a bound vertex array object. It stays bound, as does
	// the vertex buffer.
	glGenVertexArrays(1, &vertex_array_id);
	glBindVertexArray(vertex_array_id);

	glGenBuffers(1, &vertex_buffer_id);
	glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_id);

	glEnableVertexAttribArray(1);
	// The pointers refer to the buffer bound to GL_ARRAY_BUFFER at this moment, so it must be
	// bound first.
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, x));
	glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, u));

	program_texture.id = CompileShader(vertex_shader_texture, fragment_shader_texture);
	program_texture_colour_key.id = CompileShader(vertex_shader_texture, fragment_shader_texture_colour_key);
	program_colour_fill.id = CompileShader(vertex_shader_plain, fragment_shader_colour_fill);
	program_glyph.id = CompileShader(vertex_shader_texture, fragment_shader_glyph);

	if (program_texture.id == 0 || program_texture_colour_key.id == 0 || program_colour_fill.id == 0 || program_glyph.id == 0)
	{
		DeletePrograms();
		glDeleteBuffers(1, &vertex_buffer_id);
		glDeleteVertexArrays(1, &vertex_array_id);
		vertex_buffer_id = vertex_array_id = 0;
		WindowBackend_OpenGL_DestroyWindow();
		return NULL;
	}

	// Uniform locations exist only once a program is linked.
	program_texture.vertex_transform = glGetUniformLocation(program_texture.id, "vertex_transform");
	program_texture.texture_coordinate_transform = glGetUniformLocation(program_texture.id, "texture_coordinate_transform");
	program_texture_colour_key.vertex_transform = glGetUniformLocation(program_texture_colour_key.id, "vertex_transform");
	program_texture_colour_key.texture_coordinate_transform = glGetUniformLocation(program_texture_colour_key.id, "texture_coordinate_transform");
	program_colour_fill.vertex_transform = glGetUniformLocation(program_colour_fill.id, "vertex_transform");
	program_colour_fill.colour = glGetUniformLocation(program_colour_fill.id, "colour");
	program_glyph.vertex_transform = glGetUniformLocation(program_glyph.id, "vertex_transform");
	program_glyph.texture_coordinate_transform = glGetUniformLocation(program_glyph.id, "texture_coordinate_transform");
	program_glyph.colour = glGetUniformLocation(program_glyph.id, "colour");

	glGenFramebuffers(1, &framebuffer_id);
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_id);

	// Nearest filtering keeps pixels sharp when the picture is enlarged by a whole factor.
	framebuffer_surface = CreateSurfaceFiltered(screen_width, screen_height, GL_NEAREST);

	if (framebuffer_surface == NULL)
	{
		glDeleteFramebuffers(1, &framebuffer_id);
		DeletePrograms();
		glDeleteBuffers(1, &vertex_buffer_id);
		glDeleteVertexArrays(1, &vertex_array_id);
		framebuffer_id = vertex_buffer_id = vertex_array_id = 0;
		WindowBackend_OpenGL_DestroyWindow();
		return NULL;
	}

	window_surface.texture = 0;

	// Sets the window rectangle and, if wanted, the upscaled copy for the first time. It returns
	// at once without a framebuffer surface, so that has to exist by now.
	RenderBackend_HandleWindowResize(window_width, window_height);

	return framebuffer_surface;
}

void RenderBackend_Deinit()
{
	// Surfaces go first, since freeing them can flush queued quads, which still needs the batch
	// memory, the programs and the vertex buffer.
	if (upscaled_framebuffer_surface != NULL)
	{
		RenderBackend_FreeSurface(upscaled_framebuffer_surface);
		upscaled_framebuffer_surface = NULL;
	}

	if (framebuffer_surface != NULL)
	{
		RenderBackend_FreeSurface(framebuffer_surface);
		framebuffer_surface = NULL;
	}

	free(local_vertex_buffer);
	local_vertex_buffer = NULL;
	// With capacity 0, the next quad after a new RenderBackend_Init allocates the buffer afresh.
	local_vertex_buffer_size = 0;

	glDeleteFramebuffers(1, &framebuffer_id);
	DeletePrograms();
	glDeleteBuffers(1, &vertex_buffer_id);
	glDeleteVertexArrays(1, &vertex_array_id);
	framebuffer_id = vertex_buffer_id = vertex_array_id = 0;

	ResetBatchState();

	// Comes last because the GL deletions above need the context that goes with the window.
	WindowBackend_OpenGL_DestroyWindow();
}

void RenderBackend_DrawScreen()
{
	if (framebuffer_surface == NULL)
		return;

	RenderBackend_Rect framebuffer_rect = {0, 0, (long long)framebuffer_surface->width, (long long)framebuffer_surface->height};

	RenderBackend_Surface *picture = framebuffer_surface;

	if (upscaled_framebuffer_surface != NULL)
	{
		const RenderBackend_Rect upscaled_rect = {0, 0, (long long)upscaled_framebuffer_surface->width, (long long)upscaled_framebuffer_surface->height};
		// Enlarges with the framebuffer's nearest filter; the linear filter of the copy then
		// applies only to the remaining step to the window size.
		Blit(framebuffer_surface, &framebuffer_rect, upscaled_framebuffer_surface, &upscaled_rect, false);
		picture = upscaled_framebuffer_surface;
	}

	const RenderBackend_Rect picture_rect = {0, 0, (long long)picture->width, (long long)picture->height};
	// The changed destination makes this call flush the upscaling quad first, so the copy is
	// complete before it is sampled. It must also come before the default framebuffer is bound,
	// because the setup changes the attachment of framebuffer_id.
	Blit(picture, &picture_rect, &window_surface, &window_rect, false);

	// The picture goes into the window's own framebuffer now.
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	// Paints the bars around the picture black; the clear ignores the viewport and covers the
	// whole window.
	glClear(GL_COLOR_BUFFER_BIT);
	FlushVertexBuffer();

	WindowBackend_OpenGL_Display();

	// Later calls attach their destinations to the bound framebuffer, so it must be this one
	// again.
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_id);
}

void RenderBackend_HandleWindowResize(size_t width, size_t height)
{
	if (framebuffer_surface == NULL)
		return;

	const RenderBackend_Letterbox letterbox = RenderBackend_ComputeLetterbox(width, height, framebuffer_surface->width, framebuffer_surface->height);

	// The old copy is dropped even if the new size needs none, so its presence tells
	// RenderBackend_DrawScreen which path to take.
	if (upscaled_framebuffer_surface != NULL)
	{
		RenderBackend_FreeSurface(upscaled_framebuffer_surface);
		upscaled_framebuffer_surface = NULL;
	}

	window_rect.left = letterbox.x;
	window_rect.top = letterbox.y;
	// Widened before adding, so the sum is made in long long. An x of 80 and a width of 960 give a
	// right edge of 1040.
	window_rect.right = (long long)letterbox.x + letterbox.width;
	window_rect.bottom = (long long)letterbox.y + letterbox.height;

	window_surface.width = width;
	window_surface.height = height;

	// A batch drawing into the window was set up for its old size.
	if (last_destination_texture == window_surface.texture)
	{
		FlushVertexBuffer();
		// The window keeps texture name 0 at any size, so only a changed mode makes the next blit
		// set the viewport and matrix again.
		last_render_mode = MODE_BLANK;
	}

	if (letterbox.upscaled)
	{
		upscaled_framebuffer_surface = CreateSurfaceFiltered(letterbox.upscaled_width, letterbox.upscaled_height, GL_LINEAR);

		// Not fatal: the pointer stays null and the framebuffer is scaled directly to the window.
		if (upscaled_framebuffer_surface == NULL)
			Backend_PrintError("Couldn't regenerate upscaled framebuffer");
	}
}

////////////////////
// Surfaces
////////////////////

RenderBackend_Surface *RenderBackend_CreateSurface(size_t width, size_t height, bool render_target)
{
	(void)render_target;

	// Null if a side is 0 or above the texture limit. The pixels are undefined until something is
	// uploaded or drawn, and the caller releases the surface with RenderBackend_FreeSurface.
	return CreateSurfaceFiltered(width, height, GL_NEAREST);
}

void RenderBackend_FreeSurface(RenderBackend_Surface *surface)
{
	if (surface == NULL)
		return;

	// Must precede the deletion, since queued quads may still read or draw into this texture.
	ForgetTexture(surface->texture);

	if (glyph_destination_surface == surface)
		glyph_destination_surface = NULL;

	glDeleteTextures(1, &surface->texture);
	free(surface);
}

bool RenderBackend_IsSurfaceLost(RenderBackend_Surface *surface)
{
	(void)surface;

	// Callers that upload again only after a loss will therefore not do so.
	return false;
}

void RenderBackend_RestoreSurface(RenderBackend_Surface *surface)
{
	(void)surface;
}

void RenderBackend_UploadSurface(RenderBackend_Surface *surface, const unsigned char *pixels, size_t width, size_t height)
{
	// Never write outside the texture: keep the part that fits, reading the
	// caller's rows at their own stride.
	const size_t crop_width = width < surface->width ? width : surface->width;
	const size_t crop_height = height < surface->height ? height : surface->height;

	// The width is also handed to GL as a GLint row length, hence the upper bound.
	if (crop_width == 0 || crop_height == 0 || width > INT_MAX)
		return;

	// Drawing queued before the upload must see the old pixels, or be overwritten by the new ones.
	if (surface->texture == last_source_texture || surface->texture == last_destination_texture)
		FlushVertexBuffer();

	glPixelStorei(GL_UNPACK_ALIGNMENT, UnpackAlignment(width * 3));
	// The row length is counted in pixels, and 0 means as wide as the uploaded part. A picture 400
	// wide on a surface 320 wide uploads 320 pixels per row and steps 400 to reach the next.
	glPixelStorei(GL_UNPACK_ROW_LENGTH, crop_width != width ? (GLint)width : 0);

	glBindTexture(GL_TEXTURE_2D, surface->texture);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, (GLsizei)crop_width, (GLsizei)crop_height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
	glBindTexture(GL_TEXTURE_2D, last_source_texture);

	// Back to the default, so that a later upload does not inherit this stride.
	glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void RenderBackend_Blit(RenderBackend_Surface *source_surface, const RenderBackend_Rect *rect, RenderBackend_Surface *destination_surface, long x, long y, bool colour_key)
{
	RenderBackend_Rect source_rect, destination_rect;

	if (!RenderBackend_OpenGL3_ClipCopy(rect, source_surface->width, source_surface->height, x, y, destination_surface->width, destination_surface->height, &source_rect, &destination_rect))
		return;

	Blit(source_surface, &source_rect, destination_surface, &destination_rect, colour_key);
}

void RenderBackend_ColourFill(RenderBackend_Surface *surface, const RenderBackend_Rect *rect, unsigned char red, unsigned char green, unsigned char blue)
{
	// Clipped to the surface; negative sizes count as 0.
	RenderBackend_Rect clipped;
	// On a surface 320 wide, a span of -10..50 becomes 0..50 and 300..400 becomes 300..320. A span
	// of 330..340 becomes 330..320 and is rejected below.
	clipped.left = rect->left < 0 ? 0 : rect->left;
	clipped.top = rect->top < 0 ? 0 : rect->top;
	clipped.right = rect->right > (long long)surface->width ? (long long)surface->width : rect->right;
	clipped.bottom = rect->bottom > (long long)surface->height ? (long long)surface->height : rect->bottom;

	if (clipped.right <= clipped.left || clipped.bottom <= clipped.top)
		return;

	// The colour is one uniform shared by the whole batch, so a new colour needs a new batch even
	// on the same surface.
	if (last_render_mode != MODE_COLOUR_FILL || last_destination_texture != surface->texture || last_fill_red != red || last_fill_green != green || last_fill_blue != blue)
	{
		FlushVertexBuffer();

		last_render_mode = MODE_COLOUR_FILL;
		// Fills read no texture. The next textured draw differs in mode, so it binds its own
		// source.
		last_source_texture = 0;
		last_destination_texture = surface->texture;
		last_fill_red = red;
		last_fill_green = green;
		last_fill_blue = blue;

		AttachDestination(surface);
		glUseProgram(program_colour_fill.id);
		SetTransform(&program_colour_fill, surface, false);
		glDisable(GL_BLEND);
		glDisableVertexAttribArray(2);
		glUniform4f(program_colour_fill.colour, red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
	}

	AddQuad(&clipped, NULL);
}

void RenderBackend_HandleRenderTargetLoss()
{
	// Textures keep their contents.
}

////////////////////
// Glyphs
////////////////////

RenderBackend_GlyphAtlas *RenderBackend_CreateGlyphAtlas(size_t width, size_t height)
{
	// Borrows the surface creator for its size checks and setup, with one byte per texel instead
	// of three.
	RenderBackend_Surface *texture = CreateTexture(width, height, GL_R8, GL_RED, GL_NEAREST);

	if (texture == NULL)
		return NULL;

	RenderBackend_GlyphAtlas *atlas = (RenderBackend_GlyphAtlas *)malloc(sizeof(RenderBackend_GlyphAtlas));

	if (atlas == NULL)
	{
		glDeleteTextures(1, &texture->texture);
		free(texture);
		return NULL;
	}

	// The atlas takes over the texture name, so only the temporary struct is freed, not the
	// texture.
	atlas->texture = texture->texture;
	atlas->width = texture->width;
	atlas->height = texture->height;
	free(texture);

	return atlas;
}

void RenderBackend_DestroyGlyphAtlas(RenderBackend_GlyphAtlas *atlas)
{
	if (atlas == NULL)
		return;

	// Glyphs still waiting in the batch are drawn before their atlas goes.
	ForgetTexture(atlas->texture);

	// Glyph calls do nothing after this until RenderBackend_PrepareToDrawGlyphs names another
	// atlas.
	if (glyph_atlas == atlas)
		glyph_atlas = NULL;

	glDeleteTextures(1, &atlas->texture);
	free(atlas);
}

void RenderBackend_UploadGlyph(RenderBackend_GlyphAtlas *atlas, size_t x, size_t y, const unsigned char *pixels, size_t width, size_t height, size_t pitch)
{
	// Never write outside the atlas: keep the part that fits.
	if (x >= atlas->width || y >= atlas->height || pitch > INT_MAX)
		return;

	// The check above makes the subtraction safe from wrapping, which x + width would not be. In
	// an atlas 256 wide, a glyph 16 wide at x = 250 keeps 6 columns.
	const size_t crop_width = width < atlas->width - x ? width : atlas->width - x;
	const size_t crop_height = height < atlas->height - y ? height : atlas->height - y;

	if (crop_width == 0 || crop_height == 0)
		return;

	// Glyphs already in the batch read the atlas as it was.
	if (atlas->texture == last_source_texture)
		FlushVertexBuffer();

	// Rows lie `pitch` bytes apart whatever the glyph's width, so no padding.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	// GL counts this in pixels; with one byte per pixel that equals the pitch in bytes.
	glPixelStorei(GL_UNPACK_ROW_LENGTH, (GLint)pitch);

	glBindTexture(GL_TEXTURE_2D, atlas->texture);
	glTexSubImage2D(GL_TEXTURE_2D, 0, (GLint)x, (GLint)y, (GLsizei)crop_width, (GLsizei)crop_height, GL_RED, GL_UNSIGNED_BYTE, pixels);
	glBindTexture(GL_TEXTURE_2D, last_source_texture);

	glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Selects atlas, destination and colour for the RenderBackend_DrawGlyph calls that follow. Those
// do not check the batch state again, so after a blit or fill this has to be called once more
// before further glyphs. A null atlas or destination turns the glyph calls into no-ops.
void RenderBackend_PrepareToDrawGlyphs(RenderBackend_GlyphAtlas *atlas, RenderBackend_Surface *destination_surface, unsigned char red, unsigned char green, unsigned char blue)
{
	glyph_atlas = atlas;
	glyph_destination_surface = destination_surface;

	if (atlas == NULL || destination_surface == NULL)
		return;

	if (last_render_mode != MODE_DRAW_GLYPH || last_source_texture != atlas->texture || last_destination_texture != destination_surface->texture || last_glyph_red != red || last_glyph_green != green || last_glyph_blue != blue)
	{
		FlushVertexBuffer();

		last_render_mode = MODE_DRAW_GLYPH;
		last_source_texture = atlas->texture;
		last_destination_texture = destination_surface->texture;
		last_glyph_red = red;
		last_glyph_green = green;
		last_glyph_blue = blue;

		glUseProgram(program_glyph.id);
		SetTextureTransform(&program_glyph, atlas->width, atlas->height);
		glUniform4f(program_glyph.colour, red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
		SetTransform(&program_glyph, destination_surface, true);
		AttachDestination(destination_surface);
		// The only mode that blends: the atlas coverage becomes alpha and softens the glyph edges.
		glEnable(GL_BLEND);
		glEnableVertexAttribArray(2);
		glBindTexture(GL_TEXTURE_2D, atlas->texture);
	}
}

void RenderBackend_DrawGlyph(long x, long y, size_t glyph_x, size_t glyph_y, size_t glyph_width, size_t glyph_height)
{
	if (glyph_atlas == NULL || glyph_destination_surface == NULL)
		return;

	// Atlas cells are size_t; anything beyond the atlas is clipped away.
	const long long limit = LLONG_MAX / 4;
	RenderBackend_Rect cell;
	// Start and size are each capped at a quarter of the long long range, so their sum stays
	// within half of it and cannot overflow.
	cell.left = glyph_x < (size_t)limit ? (long long)glyph_x : limit;
	cell.top = glyph_y < (size_t)limit ? (long long)glyph_y : limit;
	cell.right = cell.left + (glyph_width < (size_t)limit ? (long long)glyph_width : limit);
	cell.bottom = cell.top + (glyph_height < (size_t)limit ? (long long)glyph_height : limit);

	RenderBackend_Rect source_rect, destination_rect;

	if (!RenderBackend_OpenGL3_ClipCopy(&cell, glyph_atlas->width, glyph_atlas->height, x, y, glyph_destination_surface->width, glyph_destination_surface->height, &source_rect, &destination_rect))
		return;

	// Joins the batch set up by RenderBackend_PrepareToDrawGlyphs, so a run of text in one colour
	// takes a single draw call.
	AddQuad(&destination_rect, &source_rect);
}
