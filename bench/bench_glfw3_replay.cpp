// One busy action frame's drawing operations (written by bench_action_frame
// with BENCH_DUMP_FRAME=<file>), replayed through game-glfw3's OpenGL
// renderer and, side by side in the same loop, through a bare OpenGL program
// that draws the same quads from textures of the same sizes, formats and
// pixels: the floor. The floor writes the whole frame's quads into one vertex
// buffer with one upload and draws each run of quads that share a program,
// a source and a destination with one call, into one framebuffer object per
// destination; it calls OpenGL directly, without the loader's after-call
// error check the game's renderer makes. Both present alike: the frame
// texture is drawn into the window's letterbox, through a linearly filtered
// texture at the whole scale when the picture is not a whole multiple of the
// frame (as in the full-screen mode's 1920 x 1080).
//
//   bash tests/glfw3/in_xvfb.sh env LIBGL_ALWAYS_SOFTWARE=1 BENCH_FRAME=<file> bench_glfw3_replay
//
// Arguments: the window's width and height. A window larger than the frame
// is resized after start-up and the renderer hears of it as the game's does,
// through the platform's event pass.
// Counters: "renderer_us" and "floor_us" per frame, "ratio" the first over
// the second; "same_picture" 1 when both put the same pixels in the window.

#include <benchmark/benchmark.h>

#include <glad/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <thread>
#include <vector>

#include "backends/Letterbox.h"
#include "backends/Platform.h"
#include "backends/Rendering.h"
#include "backends/glfw3/RenderingInternal.h"
#include "backends/glfw3/Window.h"
#include "replay_frame.h"

namespace
{

// What the window's own framebuffer held when the game's renderer presented,
// read back by a linker wrap of its present call while `capture_present`.
bool capture_present = false;
std::vector<unsigned char> presented;

std::vector<unsigned char> ReadWindow()
{
	int width = 0, height = 0;
	glfwGetFramebufferSize(window, &width, &height);
	std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
	glad_glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glad_glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glad_glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
	return rgb;
}

} // namespace

extern "C" {
void __real__Z28WindowBackend_OpenGL_Displayv();
void __wrap__Z28WindowBackend_OpenGL_Displayv()
{
	if (capture_present)
	{
		GLint bound = 0;
		glad_glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
		presented = ReadWindow();
		glad_glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
	}
	__real__Z28WindowBackend_OpenGL_Displayv();
}
}

namespace
{

struct Vertex
{
	GLfloat x, y, u, v;
};

struct BareProgram
{
	GLuint id = 0;
	GLint vertex_transform = -1;
	GLint texture_transform = -1;
	GLint colour = -1;
};

const char *const floor_vertex_shader =
	"uniform mat4 vertex_transform;\n"
	"uniform vec2 texture_transform;\n"
	"in vec2 position;\n"
	"in vec2 texel;\n"
	"out vec2 coordinates;\n"
	"void main()\n"
	"{\n"
	"	coordinates = texel * texture_transform;\n"
	"	gl_Position = vec4(position, 0.0, 1.0) * vertex_transform;\n"
	"}\n";

// The copies, opaque or colour-keyed (pure black is left out).
const char *const floor_copy_shader =
	"uniform sampler2D tex;\n"
	"in vec2 coordinates;\n"
	"out vec4 fragment;\n"
	"void main()\n"
	"{\n"
	"	fragment = texture(tex, coordinates);\n"
	"#ifdef KEYED\n"
	"	if (fragment.rgb == vec3(0.0))\n"
	"		discard;\n"
	"#endif\n"
	"}\n";

const char *const floor_fill_shader = "uniform vec4 colour;\nout vec4 fragment;\nvoid main() { fragment = colour; }\n";

GLuint CompileStage(GLenum stage, const char *prelude, const char *source)
{
	const GLuint shader = glCreateShader(stage);
	const char *const parts[2] = {prelude, source};
	glShaderSource(shader, 2, parts, nullptr);
	glCompileShader(shader);
	return shader;
}

BareProgram MakeProgram(const char *fragment_prelude, const char *fragment_source)
{
	BareProgram program;
	program.id = glCreateProgram();
	const GLuint vertex = CompileStage(GL_VERTEX_SHADER, "#version 150 core\n", floor_vertex_shader);
	const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragment_prelude, fragment_source);
	glAttachShader(program.id, vertex);
	glAttachShader(program.id, fragment);
	glBindAttribLocation(program.id, 0, "position");
	glBindAttribLocation(program.id, 1, "texel");
	glLinkProgram(program.id);
	glDeleteShader(vertex);
	glDeleteShader(fragment);
	GLint linked = GL_FALSE;
	glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
	if (linked != GL_TRUE)
	{
		glDeleteProgram(program.id);
		program.id = 0;
		return program;
	}
	program.vertex_transform = glGetUniformLocation(program.id, "vertex_transform");
	program.texture_transform = glGetUniformLocation(program.id, "texture_transform");
	program.colour = glGetUniformLocation(program.id, "colour");
	return program;
}

// A texture as the game's renderer makes its surfaces: RGB, clamped.
GLuint MakeTexture(size_t width, size_t height, GLint filter, const unsigned char *rgb)
{
	GLuint texture = 0;
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	return texture;
}

// A destination of the floor: a texture with its framebuffer object, or the
// window (framebuffer 0, drawn with the first row at the top).
struct Target
{
	GLuint framebuffer;
	size_t width, height;
	bool window;
};

struct Source
{
	GLuint texture;
	size_t width, height;
};

// One run of quads drawn with one call.
struct Run
{
	const BareProgram *program;
	const Target *target;
	Source source; // texture 0 for fills
	GLfloat colour[4];
	size_t first, count; // in quads
};

// A quad in destination and source pixels.
struct BareQuad
{
	RenderBackend_Rect destination, source;
};

struct Floor
{
	BareProgram copy, keyed_copy, fill;
	GLuint vertex_array = 0, vertex_buffer = 0;
	std::vector<GLuint> framebuffers, textures;
	std::map<int, Source> sources;
	std::map<int, Target> targets;
	Target window_target = {0, 0, 0, true};
	Target upscaled_target = {0, 0, 0, false};
	Source framebuffer_source = {0, 0, 0}, upscaled_source = {0, 0, 0};
	RenderBackend_Rect window_rect = {0, 0, 0, 0};
	std::vector<Run> runs;
	std::vector<BareQuad> quads;
	std::vector<Vertex> vertices;
};

Target MakeTarget(Floor *bare, GLuint texture, size_t width, size_t height)
{
	GLuint framebuffer = 0;
	glGenFramebuffers(1, &framebuffer);
	glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
	bare->framebuffers.push_back(framebuffer);
	return Target{framebuffer, width, height, false};
}

void AddQuad(Floor *bare, const BareProgram *program, const Target *target, Source source, const GLfloat colour[4], const RenderBackend_Rect &destination, const RenderBackend_Rect &texels)
{
	Run *last = bare->runs.empty() ? nullptr : &bare->runs.back();
	const bool same = last != nullptr && last->program == program && last->target == target && last->source.texture == source.texture && last->colour[0] == colour[0] && last->colour[1] == colour[1] && last->colour[2] == colour[2];
	if (!same)
	{
		bare->runs.push_back(Run{program, target, source, {colour[0], colour[1], colour[2], colour[3]}, bare->quads.size(), 0});
		last = &bare->runs.back();
	}
	++last->count;
	bare->quads.push_back(BareQuad{destination, texels});
}

void WriteVertices(const BareQuad &quad, Vertex *out)
{
	const GLfloat left = static_cast<GLfloat>(quad.destination.left), top = static_cast<GLfloat>(quad.destination.top);
	const GLfloat right = static_cast<GLfloat>(quad.destination.right), bottom = static_cast<GLfloat>(quad.destination.bottom);
	const GLfloat u0 = static_cast<GLfloat>(quad.source.left), v0 = static_cast<GLfloat>(quad.source.top);
	const GLfloat u1 = static_cast<GLfloat>(quad.source.right), v1 = static_cast<GLfloat>(quad.source.bottom);
	out[0] = {left, top, u0, v0};
	out[1] = {right, top, u1, v0};
	out[2] = {right, bottom, u1, v1};
	out[3] = {left, top, u0, v0};
	out[4] = {right, bottom, u1, v1};
	out[5] = {left, bottom, u0, v1};
}

// The floor's frame: every quad uploaded at once, one call a run, then the
// present. Direct calls, no error check after each.
void DrawFloor(Floor *bare)
{
	bare->vertices.resize(bare->quads.size() * 6);
	for (size_t i = 0; i < bare->quads.size(); ++i)
		WriteVertices(bare->quads[i], &bare->vertices[i * 6]);
	glad_glBindVertexArray(bare->vertex_array);
	glad_glBindBuffer(GL_ARRAY_BUFFER, bare->vertex_buffer);
	glad_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bare->vertices.size() * sizeof(Vertex)), bare->vertices.data(), GL_STREAM_DRAW);

	glad_glDisable(GL_BLEND);
	const Target *bound = nullptr;
	const BareProgram *used = nullptr;
	for (const Run &run : bare->runs)
	{
		if (run.target != bound)
		{
			bound = run.target;
			glad_glBindFramebuffer(GL_FRAMEBUFFER, bound->framebuffer);
			glad_glViewport(0, 0, static_cast<GLsizei>(bound->width), static_cast<GLsizei>(bound->height));
			if (bound->window)
				glad_glClear(GL_COLOR_BUFFER_BIT);
		}
		if (run.program != used)
		{
			used = run.program;
			glad_glUseProgram(used->id);
		}
		const GLfloat width = static_cast<GLfloat>(bound->width), height = static_cast<GLfloat>(bound->height);
		const GLfloat matrix[16] = {
			2.0f / width, 0.0f, 0.0f, -1.0f,
			0.0f, bound->window ? -2.0f / height : 2.0f / height, 0.0f, bound->window ? 1.0f : -1.0f,
			0.0f, 0.0f, 0.0f, 0.0f,
			0.0f, 0.0f, 0.0f, 1.0f};
		glad_glUniformMatrix4fv(used->vertex_transform, 1, GL_FALSE, matrix);
		if (run.source.texture != 0)
		{
			glad_glUniform2f(used->texture_transform, 1.0f / static_cast<GLfloat>(run.source.width), 1.0f / static_cast<GLfloat>(run.source.height));
			glad_glBindTexture(GL_TEXTURE_2D, run.source.texture);
		}
		else
		{
			glad_glUniform4fv(used->colour, 1, run.colour);
		}
		glad_glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first * 6), static_cast<GLsizei>(run.count * 6));
	}
}

bool BuildFloor(const replay::Dump &dump, const RenderBackend_Letterbox &letterbox, size_t window_width, size_t window_height, Floor *bare)
{
	bare->copy = MakeProgram("#version 150 core\n", floor_copy_shader);
	bare->keyed_copy = MakeProgram("#version 150 core\n#define KEYED\n", floor_copy_shader);
	bare->fill = MakeProgram("#version 150 core\n", floor_fill_shader);
	if (bare->copy.id == 0 || bare->keyed_copy.id == 0 || bare->fill.id == 0)
		return false;

	glGenVertexArrays(1, &bare->vertex_array);
	glBindVertexArray(bare->vertex_array);
	glGenBuffers(1, &bare->vertex_buffer);
	glBindBuffer(GL_ARRAY_BUFFER, bare->vertex_buffer);
	glEnableVertexAttribArray(0);
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(offsetof(Vertex, x)));
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void *>(offsetof(Vertex, u)));

	for (const auto &entry : dump.surfaces)
	{
		const replay::DumpedSurface &dumped = entry.second;
		const std::vector<unsigned char> rgb = replay::RgbOf(dumped.rgba);
		const GLuint texture = MakeTexture(dumped.width, dumped.height, GL_NEAREST, rgb.empty() ? nullptr : rgb.data());
		bare->textures.push_back(texture);
		bare->sources[entry.first] = Source{texture, dumped.width, dumped.height};
		bare->targets[entry.first] = MakeTarget(bare, texture, dumped.width, dumped.height);
		if (dumped.framebuffer)
			bare->framebuffer_source = bare->sources[entry.first];
	}
	bare->window_target = Target{0, window_width, window_height, true};
	bare->window_rect = {letterbox.x, letterbox.y, static_cast<long long>(letterbox.x) + letterbox.width, static_cast<long long>(letterbox.y) + letterbox.height};
	if (letterbox.upscaled)
	{
		const GLuint texture = MakeTexture(letterbox.upscaled_width, letterbox.upscaled_height, GL_LINEAR, nullptr);
		bare->textures.push_back(texture);
		bare->upscaled_source = Source{texture, letterbox.upscaled_width, letterbox.upscaled_height};
		bare->upscaled_target = MakeTarget(bare, texture, letterbox.upscaled_width, letterbox.upscaled_height);
	}

	const GLfloat no_colour[4] = {0, 0, 0, 0};
	for (const replay::DumpedOp &op : dump.ops)
	{
		const replay::DumpedSurface &destination = dump.surfaces.at(op.destination);
		const Target *target = &bare->targets.at(op.destination);
		if (op.blit)
		{
			const replay::DumpedSurface &source = dump.surfaces.at(op.source);
			RenderBackend_Rect texels, rect;
			if (!RenderBackend_OpenGL3_ClipCopy(&op.rect, source.width, source.height, op.x, op.y, destination.width, destination.height, &texels, &rect))
				continue;
			AddQuad(bare, op.colour_key ? &bare->keyed_copy : &bare->copy, target, bare->sources.at(op.source), no_colour, rect, texels);
		}
		else
		{
			int clipped[4];
			if (!replay::ClipFillRect(op.rect, destination.width, destination.height, clipped))
				continue;
			const RenderBackend_Rect rect = {clipped[0], clipped[1], static_cast<long long>(clipped[0]) + clipped[2], static_cast<long long>(clipped[1]) + clipped[3]};
			const GLfloat colour[4] = {op.red / 255.0f, op.green / 255.0f, op.blue / 255.0f, 1.0f};
			AddQuad(bare, &bare->fill, target, Source{0, 0, 0}, colour, rect, RenderBackend_Rect{0, 0, 0, 0});
		}
	}

	// The present: through the upscaled texture when there is one.
	Source picture = bare->framebuffer_source;
	if (letterbox.upscaled)
	{
		const RenderBackend_Rect whole = {0, 0, static_cast<long long>(picture.width), static_cast<long long>(picture.height)};
		const RenderBackend_Rect upscaled = {0, 0, static_cast<long long>(letterbox.upscaled_width), static_cast<long long>(letterbox.upscaled_height)};
		AddQuad(bare, &bare->copy, &bare->upscaled_target, picture, no_colour, upscaled, whole);
		picture = bare->upscaled_source;
	}
	const RenderBackend_Rect whole = {0, 0, static_cast<long long>(picture.width), static_cast<long long>(picture.height)};
	AddQuad(bare, &bare->copy, &bare->window_target, picture, no_colour, bare->window_rect, whole);
	return true;
}

void FreeFloor(Floor *bare)
{
	glDeleteFramebuffers(static_cast<GLsizei>(bare->framebuffers.size()), bare->framebuffers.data());
	glDeleteTextures(static_cast<GLsizei>(bare->textures.size()), bare->textures.data());
	glDeleteBuffers(1, &bare->vertex_buffer);
	glDeleteVertexArrays(1, &bare->vertex_array);
	glDeleteProgram(bare->copy.id);
	glDeleteProgram(bare->keyed_copy.id);
	glDeleteProgram(bare->fill.id);
}

// The drawing state the game's renderer keeps bound between its calls.
struct GameBindings
{
	GLint vertex_array, array_buffer, framebuffer;
};

GameBindings SaveBindings()
{
	GameBindings bindings = {0, 0, 0};
	glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bindings.vertex_array);
	glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bindings.array_buffer);
	glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bindings.framebuffer);
	return bindings;
}

void RestoreBindings(const GameBindings &bindings)
{
	glad_glBindVertexArray(static_cast<GLuint>(bindings.vertex_array));
	glad_glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(bindings.array_buffer));
	glad_glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bindings.framebuffer));
}

// Polls the window's events until the window has the size and the renderer
// has fitted the picture into it.
bool DeliverResize(int width, int height, const RenderBackend_Letterbox &letterbox)
{
	for (int i = 0; i < 200; ++i)
	{
		Backend_SystemTask(true);
		const RenderBackend_Rect rect = RenderBackend_OpenGL3_GetWindowRect();
		int framebuffer_width = 0, framebuffer_height = 0;
		glfwGetFramebufferSize(window, &framebuffer_width, &framebuffer_height);
		if (framebuffer_width == width && framebuffer_height == height && rect.left == letterbox.x && rect.top == letterbox.y && rect.right - rect.left == letterbox.width && rect.bottom - rect.top == letterbox.height)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

void BM_ReplayFrame(benchmark::State &state)
{
	replay::Dump dump;
	int window_width = 0, window_height = 0;
	if (!replay::LoadFrame(state, &dump, &window_width, &window_height))
		return;
	const size_t fb_width = dump.framebuffer_width, fb_height = dump.framebuffer_height;
	if (!Backend_Init(nullptr, nullptr))
	{
		state.SkipWithError("no display: run under Xvfb");
		return;
	}
	RenderBackend_Surface *framebuffer = RenderBackend_Init("replay", fb_width, fb_height, false);
	if (framebuffer == nullptr)
	{
		state.SkipWithError("RenderBackend_Init failed");
		Backend_Deinit();
		return;
	}

	// The resize a full-screen window brings, delivered through the event pass.
	const RenderBackend_Letterbox letterbox = RenderBackend_ComputeLetterbox(static_cast<size_t>(window_width), static_cast<size_t>(window_height), fb_width, fb_height);
	glfwSetWindowSize(window, window_width, window_height);
	if (!DeliverResize(window_width, window_height, letterbox) || letterbox.upscaled != (RenderBackend_OpenGL3_GetUpscaledFramebuffer() != nullptr))
	{
		state.SkipWithError("the window did not take the size, or the renderer did not hear of it");
		RenderBackend_Deinit();
		Backend_Deinit();
		return;
	}

	replay::GameFrame game;
	if (!replay::MakeGameFrame(dump, framebuffer, &game))
	{
		state.SkipWithError("could not make a surface");
		return;
	}
	RenderBackend_OpenGL3_Flush();
	const GameBindings bindings = SaveBindings();

	Floor bare;
	if (!BuildFloor(dump, letterbox, static_cast<size_t>(window_width), static_cast<size_t>(window_height), &bare))
	{
		state.SkipWithError("the floor's shaders did not build");
		return;
	}
	RestoreBindings(bindings);

	const auto draw_game = [&game]() { replay::DrawGameFrame(game); };
	const auto draw_floor = [&]() {
		DrawFloor(&bare);
		glfwSwapBuffers(window);
		RestoreBindings(bindings);
	};

	// Each side is timed until its work is done, not only queued.
	replay::TimeSideBySide(
		state, []() { glad_glFinish(); }, draw_game, draw_floor);

	// Outside the timing: the picture each way, read just before its present.
	capture_present = true;
	draw_game();
	capture_present = false;
	const std::vector<unsigned char> game_picture = presented;
	DrawFloor(&bare);
	const std::vector<unsigned char> bare_picture = ReadWindow();
	glfwSwapBuffers(window);
	RestoreBindings(bindings);

	replay::CountFrame(state, dump, game_picture, bare_picture);
	state.counters["floor_draw_calls"] = static_cast<double>(bare.runs.size());

	FreeFloor(&bare);
	RestoreBindings(bindings);
	replay::FreeGameFrame(&game);
	RenderBackend_Deinit();
	Backend_Deinit();
}

} // namespace

BENCHMARK(BM_ReplayFrame)->Args({640, 480})->Args({1920, 1080})->ArgNames({"width", "height"})->Unit(benchmark::kMillisecond)->Iterations(100);

BENCHMARK_MAIN();
