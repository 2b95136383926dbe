// Headless renderer: RGBA surfaces in memory with the SDL2 renderer's
// transparency, blending and clipping rules.
//
// Pixels are 4 bytes (red, green, blue, alpha). Alpha carries transparency:
// uploads give pure black alpha 0 and everything else 255, fills give black
// alpha 0. A colour-keyed blit and a glyph alpha-blend their source over the
// destination:
//   dst.rgb = src.rgb * a + dst.rgb * (1 - a),   dst.a = a + dst.a * (1 - a)
// with a = src.a / 255, each result rounded to the nearest integer (so a = 0
// leaves the destination exactly as it was and a = 255 copies the source).
// An opaque blit and a fill write their pixels, alpha included, unblended.
//
// Clipping: the source rectangle is clipped to the source surface, a clipped
// source edge moving the destination edge by the same amount; then the
// destination is clipped to the destination surface. Nothing is ever scaled.

#include "Headless.h"
#include "HeadlessInternal.h"
#include "backends/Letterbox.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "backends/Platform.h"
#include "backends/Letterbox.h"
#include "backends/Rendering.h"

// Pixels lie row after row without padding, so pixel (x, y) starts at byte (y * width + x) * 4,
// and `pixels` holds exactly width * height * 4 bytes.
struct RenderBackend_Surface
{
	size_t width;
	size_t height;
	bool render_target;
	// Only a mark: losing a surface leaves `pixels` as they were, and restoring it clears the mark
	// without redrawing anything.
	bool lost;
	bool framebuffer;
	std::vector<unsigned char> pixels; // RGBA
};

// One coverage byte per texel, row after row without padding; RenderBackend_DrawGlyph uses that
// byte as the alpha of the text colour.
struct RenderBackend_GlyphAtlas
{
	size_t width;
	size_t height;
	std::vector<unsigned char> coverage;
};

namespace
{

// The largest texture side that the real renderers accept.
constexpr size_t kMaxSurfaceSide = 16384;
// Coordinates are kept within this range so that no sum can overflow.
constexpr long long kCoordinateLimit = 1LL << 40;
// Counted in entries, not bytes; LogDraw only counts what comes after that many.
constexpr size_t kDefaultDrawLogCapacity = 262144;

// All mutable renderer state sits in this one object, so ResetRenderer can drop it with a single
// assignment. The unique_ptr members own their objects; the raw pointers given to callers are
// handles that FindSurface and FindAtlas check against these lists.
struct RendererState
{
	bool init_fails = false;
	bool create_surface_fails = false;
	bool create_atlas_fails = false;
	unsigned long frame = 0;
	std::unique_ptr<RenderBackend_Surface> framebuffer;
	// Holds the last picture after RenderBackend_Deinit so that it can still be read; the next
	// successful RenderBackend_Init drops it.
	std::unique_ptr<RenderBackend_Surface> retired_framebuffer;
	// The vector may move its elements when it grows, but each surface stays at its own address,
	// so handles already given out remain valid.
	std::vector<std::unique_ptr<RenderBackend_Surface>> surfaces;
	std::vector<std::unique_ptr<RenderBackend_GlyphAtlas>> atlases;
	// These two pointers own nothing. Destroying the atlas or freeing the destination must clear
	// them, or RenderBackend_DrawGlyph would follow a dangling pointer.
	RenderBackend_GlyphAtlas *glyph_atlas = nullptr;
	RenderBackend_Surface *glyph_destination = nullptr;
	unsigned char glyph_red = 0;
	unsigned char glyph_green = 0;
	unsigned char glyph_blue = 0;
	std::function<void(unsigned long)> present_hook;
	std::vector<headless::DrawOp> draw_log;
	size_t draw_log_capacity = kDefaultDrawLogCapacity;
	size_t draw_log_dropped = 0;
	headless::WindowRecord window = {};
};

RendererState state;

long long ClampCoordinate(long long value)
{
	return std::min(std::max(value, -kCoordinateLimit), kCoordinateLimit);
}

// The comparison is made as size_t, before the cast, so a huge unsigned value becomes the limit
// instead of turning negative.
long long ClampSize(size_t value)
{
	return value > static_cast<size_t>(kCoordinateLimit) ? kCoordinateLimit : static_cast<long long>(value);
}

// Compares addresses only and never dereferences the argument, so a pointer to a freed surface can
// be passed in and simply is not found. The result comes from the owning pointer, which is why a
// const argument can yield a writable surface.
RenderBackend_Surface *FindSurface(const RenderBackend_Surface *surface)
{
	if (surface == nullptr)
		return nullptr;
	if (state.framebuffer != nullptr && state.framebuffer.get() == surface)
		return state.framebuffer.get();
	for (const auto &owned : state.surfaces)
		if (owned.get() == surface)
			return owned.get();
	return nullptr;
}

// The live framebuffer, else the one kept from RenderBackend_Deinit.
const RenderBackend_Surface *PresentedFramebuffer()
{
	if (state.framebuffer != nullptr)
		return state.framebuffer.get();
	return state.retired_framebuffer.get();
}

// Works like FindSurface: the argument is compared by address, never read.
RenderBackend_GlyphAtlas *FindAtlas(const RenderBackend_GlyphAtlas *atlas)
{
	if (atlas == nullptr)
		return nullptr;
	for (const auto &owned : state.atlases)
		if (owned.get() == atlas)
			return owned.get();
	return nullptr;
}

// The callers check both sides against kMaxSurfaceSide first, so the buffer is at most 16384 *
// 16384 * 4 bytes, which is 1 GiB, and the product cannot wrap. A new surface starts as
// transparent black, all bytes 0.
std::unique_ptr<RenderBackend_Surface> NewSurface(size_t width, size_t height, bool render_target)
{
	std::unique_ptr<RenderBackend_Surface> surface(new RenderBackend_Surface);
	surface->width = width;
	surface->height = height;
	surface->render_target = render_target;
	surface->lost = false;
	surface->framebuffer = false;
	surface->pixels.assign(width * height * 4, 0);
	return surface;
}

// A copy of a width x height block from a source of size source_width x
// source_height at (sx, sy) to a destination of size destination_width x
// destination_height at (dx, dy), after clipping.
struct Copy
{
	long long sx, sy;
	long long dx, dy;
	long long width, height;
};

// Narrows `copy` in place and tells whether any pixel is left; on false its fields may be half
// adjusted and must not be used. With a 4-wide source and destination, sx = -1, width = 4 and dx =
// -2: the source cut gives dx = -1, width = 3, sx = 0; the destination cut then gives sx = 1,
// width = 2, dx = 0.
bool ClipCopy(Copy *copy, long long source_width, long long source_height, long long destination_width, long long destination_height)
{
	if (copy->width <= 0 || copy->height <= 0)
		return false;

	// Source edges: what is cut off moves the destination with it.
	if (copy->sx < 0)
	{
		// The offset and the width must be adjusted while sx still holds its negative value;
		// setting it to 0 comes last. The other three edge blocks follow the same order.
		copy->dx -= copy->sx;
		copy->width += copy->sx;
		copy->sx = 0;
	}
	if (copy->sy < 0)
	{
		copy->dy -= copy->sy;
		copy->height += copy->sy;
		copy->sy = 0;
	}
	// This goes to 0 or below when the block starts at or past the source's right edge. The later
	// steps can only shrink the width further, so the final test still catches it.
	copy->width = std::min(copy->width, source_width - copy->sx);
	copy->height = std::min(copy->height, source_height - copy->sy);

	// Destination edges.
	if (copy->dx < 0)
	{
		// The source start advances by as much as the width shrinks, so sx + width stays the same
		// and the source's right edge needs no second check.
		copy->sx -= copy->dx;
		copy->width += copy->dx;
		copy->dx = 0;
	}
	if (copy->dy < 0)
	{
		copy->sy -= copy->dy;
		copy->height += copy->dy;
		copy->dy = 0;
	}
	copy->width = std::min(copy->width, destination_width - copy->dx);
	copy->height = std::min(copy->height, destination_height - copy->dy);

	return copy->width > 0 && copy->height > 0;
}

// The right and bottom edges are exclusive: a 2 x 1 block at (1, 0) gives {1, 0, 3, 1}. An
// operation that drew nothing gets all zeros, because ClipCopy may have left odd values in `copy`.
RenderBackend_Rect WrittenRect(const Copy &copy, bool drawn)
{
	if (!drawn)
		return RenderBackend_Rect{0, 0, 0, 0};
	return RenderBackend_Rect{copy.dx, copy.dy, copy.dx + copy.width, copy.dy + copy.height};
}

// A full log keeps its oldest entries and counts each new one as dropped, so memory stays bounded
// while the total remains known.
void LogDraw(const headless::DrawOp &op)
{
	if (state.draw_log.size() >= state.draw_log_capacity)
	{
		++state.draw_log_dropped;
		return;
	}
	state.draw_log.push_back(op);
}

// Value initialisation zeroes the fields that an operation does not set. The frame is the number
// of presents so far: drawing before the first RenderBackend_DrawScreen is logged under 0, drawing
// between the first and the second under 1.
headless::DrawOp NewOp(headless::DrawKind kind, const RenderBackend_Surface *destination)
{
	headless::DrawOp op = {};
	op.kind = kind;
	op.frame = state.frame;
	op.destination = destination;
	return op;
}

// Adding 127 before the division rounds to nearest; 255 is odd, so no exact half can occur. For
// source 200 over 100 with alpha 128: (25600 + 12700 + 127) / 255 = 150. The largest sum, 255 *
// 255 + 127, still divides to 255, so the cast loses nothing.
unsigned char Blend(unsigned int source, unsigned int destination, unsigned int alpha)
{
	return static_cast<unsigned char>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

void BlendPixel(unsigned char *destination, unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
{
	destination[0] = Blend(red, destination[0], alpha);
	destination[1] = Blend(green, destination[1], alpha);
	destination[2] = Blend(blue, destination[2], alpha);
	// Using 255 as the source value turns the colour formula into the alpha one: alpha 128 over 0
	// gives (32640 + 127) / 255 = 128, and over 255 it stays 255.
	destination[3] = Blend(255, destination[3], alpha);
}

// The argument must not be negative, as it would wrap to a huge index; callers pass values that
// were clipped to 0 or more, or that came from ClampSize.
size_t ToSize(long long value)
{
	return static_cast<size_t>(value);
}

} // namespace

namespace headless_internal
{

// Frees the surfaces, atlases and both framebuffers, so earlier handles are no longer found. It
// also drops the present hook, turns the failure switches off and sets the frame count back to 0.
void ResetRenderer()
{
	state = RendererState();
}

} // namespace headless_internal

// --- The renderer family --------------------------------------------------------

RenderBackend_Surface *RenderBackend_Init(const char *window_title, size_t screen_width, size_t screen_height, bool fullscreen)
{
	// The request is recorded before anything can fail, so a refused window still shows its title
	// and size in the record, while `open` is set only on success.
	++state.window.init_calls;
	state.window.title = window_title != nullptr ? window_title : "";
	state.window.width = screen_width;
	state.window.height = screen_height;
	state.window.fullscreen = fullscreen;

	if (state.init_fails)
	{
		Backend_ShowMessageBox("Fatal error (SDLTexture rendering backend)", "Could not create window: headless window refused by the test");
		return nullptr;
	}

	// The size is checked before NewSurface, which relies on that limit for its multiplication.
	if (screen_width == 0 || screen_height == 0 || screen_width > kMaxSurfaceSide || screen_height > kMaxSurfaceSide)
	{
		Backend_ShowMessageBox("Fatal error (SDLTexture rendering backend)", "Could not create framebuffer: size out of range");
		return nullptr;
	}

	if (state.framebuffer != nullptr)
		headless_internal::Misuse("RenderBackend_Init: called again without RenderBackend_Deinit");

	state.framebuffer = NewSurface(screen_width, screen_height, true);
	state.framebuffer->framebuffer = true;
	// Dropped only now that a new framebuffer exists; a failed init leaves the previous picture
	// readable.
	state.retired_framebuffer.reset();
	state.window.open = true;

	// Must follow the creation of the framebuffer: without one, RenderBackend_HandleWindowResize
	// stores the window size and returns before working out the picture's place.
	RenderBackend_HandleWindowResize(screen_width, screen_height);
	Backend_PostWindowCreation();
	return state.framebuffer.get();
}

// The surfaces and atlases stay alive, and their owner can still free them afterwards. A second
// call finds no framebuffer and so keeps the picture retired by the first.
void RenderBackend_Deinit()
{
	++state.window.deinit_calls;
	state.window.open = false;
	// The framebuffer is not in this list, so the count covers only surfaces made by
	// RenderBackend_CreateSurface and not yet freed.
	state.window.surfaces_alive_at_deinit = state.surfaces.size();
	// The move leaves state.framebuffer null, so the old handle is no longer a live surface for
	// drawing even though its pixels can still be read.
	if (state.framebuffer != nullptr)
		state.retired_framebuffer = std::move(state.framebuffer);
	// The destination may have been the framebuffer. Until RenderBackend_PrepareToDrawGlyphs is
	// called again, drawing a glyph is reported as misuse.
	state.glyph_destination = nullptr;
}

// The count goes up before the hook runs, so the first present is frame 1 and headless::Frame()
// agrees with the number passed to the hook.
void RenderBackend_DrawScreen()
{
	++state.frame;
	if (state.present_hook)
	{
		// The hook may replace itself.
		const std::function<void(unsigned long)> hook = state.present_hook;
		// Runs the local copy, because assigning state.present_hook from inside the hook would
		// otherwise destroy the function object while it is executing.
		hook(state.frame);
	}
}

// Every refusal returns null without a misuse report or a message, so a caller's own failure path
// can be exercised. The list keeps ownership; the caller must hand the pointer to
// RenderBackend_FreeSurface.
RenderBackend_Surface *RenderBackend_CreateSurface(size_t width, size_t height, bool render_target)
{
	if (state.create_surface_fails || width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
		return nullptr;

	state.surfaces.push_back(NewSurface(width, height, render_target));
	return state.surfaces.back().get();
}

// Searches only the created surfaces, so the framebuffer, a null pointer or a surface freed before
// all end in the misuse report, with nothing freed.
void RenderBackend_FreeSurface(RenderBackend_Surface *surface)
{
	for (auto it = state.surfaces.begin(); it != state.surfaces.end(); ++it)
	{
		if (it->get() == surface)
		{
			if (state.glyph_destination == surface)
				state.glyph_destination = nullptr;
			state.surfaces.erase(it);
			// Leaves at once, since erase has invalidated the iterator that the loop would
			// advance.
			return;
		}
	}
	headless_internal::Misuse("RenderBackend_FreeSurface: not a live surface");
}

bool RenderBackend_IsSurfaceLost(RenderBackend_Surface *surface)
{
	RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr)
	{
		headless_internal::Misuse("RenderBackend_IsSurfaceLost: not a live surface");
		return false;
	}
	return found->lost;
}

// Clears the mark alone; bringing the contents back is left to whoever draws on the surface.
void RenderBackend_RestoreSurface(RenderBackend_Surface *surface)
{
	RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr)
	{
		headless_internal::Misuse("RenderBackend_RestoreSurface: not a live surface");
		return;
	}
	found->lost = false;
}

// Takes three bytes per pixel with no padding between rows, and leaves pixels outside the uploaded
// area untouched.
void RenderBackend_UploadSurface(RenderBackend_Surface *surface, const unsigned char *pixels, size_t width, size_t height)
{
	RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr || pixels == nullptr)
	{
		headless_internal::Misuse("RenderBackend_UploadSurface: not a live surface or no pixels");
		return;
	}

	// Cropped to the surface; the source rows stay `width` pixels apart.
	const size_t columns = std::min(width, found->width);
	const size_t rows = std::min(height, found->height);
	for (size_t y = 0; y < rows; ++y)
	{
		// Input rows advance by the caller's width and output rows by the surface's. For a 3 x 3
		// picture on a 2 x 2 surface, row 1 is read from byte 9 and written at byte 8; using the
		// cropped width for the input would shear the picture.
		const unsigned char *in = pixels + y * width * 3;
		unsigned char *out = &found->pixels[y * found->width * 4];
		for (size_t x = 0; x < columns; ++x)
		{
			out[0] = in[0];
			out[1] = in[1];
			out[2] = in[2];
			// The key is exact: (0, 0, 1) is already opaque.
			out[3] = (in[0] == 0 && in[1] == 0 && in[2] == 0) ? 0 : 255;
			in += 3;
			out += 4;
		}
	}
}

// Clips first, logs next and only then writes, so each call with valid arguments yields one log
// entry, whether or not a pixel changes.
void RenderBackend_Blit(RenderBackend_Surface *source_surface, const RenderBackend_Rect *rect, RenderBackend_Surface *destination_surface, long x, long y, bool colour_key)
{
	RenderBackend_Surface *source = FindSurface(source_surface);
	RenderBackend_Surface *destination = FindSurface(destination_surface);
	if (source == nullptr || destination == nullptr || rect == nullptr)
	{
		headless_internal::Misuse("RenderBackend_Blit: not a live surface or no rectangle");
		return;
	}

	const long long left = ClampCoordinate(rect->left);
	const long long top = ClampCoordinate(rect->top);
	Copy copy;
	copy.sx = left;
	copy.sy = top;
	// A rectangle whose right edge lies left of its left edge counts as width 0, which ClipCopy
	// rejects: {2, 0, 1, 1} gives max(-1, 0) = 0.
	copy.width = std::max(ClampCoordinate(rect->right) - left, 0LL);
	copy.height = std::max(ClampCoordinate(rect->bottom) - top, 0LL);
	copy.dx = ClampCoordinate(x);
	copy.dy = ClampCoordinate(y);

	const bool drawn = ClipCopy(&copy, ClampSize(source->width), ClampSize(source->height), ClampSize(destination->width), ClampSize(destination->height));

	headless::DrawOp op = NewOp(headless::DrawKind::Blit, destination);
	op.source = source;
	// The log keeps the arguments as the caller gave them; the clipped outcome goes into
	// `written`.
	op.rect = *rect;
	op.x = x;
	op.y = y;
	op.colour_key = colour_key;
	op.written = WrittenRect(copy, drawn);
	// Has to come before the early return, so that a blit lying fully outside still shows up, with
	// an empty written rectangle.
	LogDraw(op);

	if (!drawn)
		return;

	const size_t width = ToSize(copy.width);
	const size_t height = ToSize(copy.height);

	// A surface copied onto itself reads the pixels as they were before.
	std::vector<unsigned char> snapshot;
	// These four values say where the copy loop reads from, which lets the same loop serve both a
	// separate source and the snapshot.
	const unsigned char *from = source->pixels.data();
	size_t from_pitch = source->width * 4;
	size_t from_x = ToSize(copy.sx);
	size_t from_y = ToSize(copy.sy);
	if (source == destination)
	{
		// Only the clipped block is saved. Without it, a colour-keyed blit one pixel to the right
		// would read pixels it had just written, and the memcpy below would be given overlapping
		// rows.
		snapshot.resize(width * height * 4);
		for (size_t row = 0; row < height; ++row)
			std::memcpy(&snapshot[row * width * 4], &source->pixels[((from_y + row) * source->width + from_x) * 4], width * 4);
		from = snapshot.data();
		// The snapshot's rows are packed to the block's width and begin at its corner, so the
		// pitch changes and both offsets become 0.
		from_pitch = width * 4;
		from_x = 0;
		from_y = 0;
	}

	for (size_t row = 0; row < height; ++row)
	{
		const unsigned char *in = from + (from_y + row) * from_pitch + from_x * 4;
		unsigned char *out = &destination->pixels[((ToSize(copy.dy) + row) * destination->width + ToSize(copy.dx)) * 4];
		if (!colour_key)
		{
			std::memcpy(out, in, width * 4);
			continue;
		}
		for (size_t column = 0; column < width; ++column)
		{
			BlendPixel(out, in[0], in[1], in[2], in[3]);
			in += 4;
			out += 4;
		}
	}
}

// Follows the same order as RenderBackend_Blit: clip, log, then write. A fill that misses the
// surface still gets its log entry.
void RenderBackend_ColourFill(RenderBackend_Surface *surface, const RenderBackend_Rect *rect, unsigned char red, unsigned char green, unsigned char blue)
{
	RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr || rect == nullptr)
	{
		headless_internal::Misuse("RenderBackend_ColourFill: not a live surface or no rectangle");
		return;
	}

	const long long left = ClampCoordinate(rect->left);
	const long long top = ClampCoordinate(rect->top);
	// Negative sizes count as 0; then the rectangle is clipped to the surface.
	const long long right = std::max(ClampCoordinate(rect->right), left);
	const long long bottom = std::max(ClampCoordinate(rect->bottom), top);
	// The rest is a half-open range, x0 up to but not including x1. On a 4-wide surface, left -2
	// and right 2 give 0 to 2, while left 4 and right 6 give 4 to 4, so nothing is drawn.
	const long long x0 = std::max(left, 0LL);
	const long long y0 = std::max(top, 0LL);
	const long long x1 = std::min(right, ClampSize(found->width));
	const long long y1 = std::min(bottom, ClampSize(found->height));
	const bool drawn = x0 < x1 && y0 < y1;

	headless::DrawOp op = NewOp(headless::DrawKind::Fill, found);
	op.rect = *rect;
	op.red = red;
	op.green = green;
	op.blue = blue;
	op.written = drawn ? RenderBackend_Rect{x0, y0, x1, y1} : RenderBackend_Rect{0, 0, 0, 0};
	LogDraw(op);

	if (!drawn)
		return;

	// The rule matches the upload's, so an area filled with black is skipped when this surface is
	// later blitted with the colour key.
	const unsigned char alpha = (red == 0 && green == 0 && blue == 0) ? 0 : 255;
	for (long long row = y0; row < y1; ++row)
	{
		unsigned char *out = &found->pixels[(ToSize(row) * found->width + ToSize(x0)) * 4];
		for (long long column = x0; column < x1; ++column)
		{
			out[0] = red;
			out[1] = green;
			out[2] = blue;
			out[3] = alpha;
			out += 4;
		}
	}
}

// Unlike RenderBackend_CreateSurface, a refusal here also prints an error. Coverage starts at 0,
// so texels never uploaded draw nothing.
RenderBackend_GlyphAtlas *RenderBackend_CreateGlyphAtlas(size_t width, size_t height)
{
	if (state.create_atlas_fails || width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
	{
		Backend_PrintError("Couldn't create texture for renderer: %s", "headless atlas refused");
		return nullptr;
	}

	std::unique_ptr<RenderBackend_GlyphAtlas> atlas(new RenderBackend_GlyphAtlas);
	atlas->width = width;
	atlas->height = height;
	atlas->coverage.assign(width * height, 0);
	state.atlases.push_back(std::move(atlas));
	// Read back from the list, because the move has left the local pointer null.
	return state.atlases.back().get();
}

void RenderBackend_DestroyGlyphAtlas(RenderBackend_GlyphAtlas *atlas)
{
	for (auto it = state.atlases.begin(); it != state.atlases.end(); ++it)
	{
		if (it->get() == atlas)
		{
			// Forgets the prepared atlas, so a later glyph is reported instead of being read from
			// freed memory.
			if (state.glyph_atlas == atlas)
				state.glyph_atlas = nullptr;
			state.atlases.erase(it);
			return;
		}
	}
	headless_internal::Misuse("RenderBackend_DestroyGlyphAtlas: not a live atlas");
}

// `pitch` is the distance in bytes between source rows and may exceed `width`. The glyph is
// cropped at the atlas edge, and the atlas rows are spaced by the atlas width.
void RenderBackend_UploadGlyph(RenderBackend_GlyphAtlas *atlas, size_t x, size_t y, const unsigned char *pixels, size_t width, size_t height, size_t pitch)
{
	RenderBackend_GlyphAtlas *found = FindAtlas(atlas);
	// Missing pixels are a misuse only if the glyph has an area; an empty glyph may come with a
	// null pointer.
	if (found == nullptr || (pixels == nullptr && width != 0 && height != 0))
	{
		headless_internal::Misuse("RenderBackend_UploadGlyph: not a live atlas or no pixels");
		return;
	}

	// Must precede the subtractions below: with x beyond the width, the unsigned difference would
	// wrap to a huge column count.
	if (x >= found->width || y >= found->height)
		return;

	const size_t columns = std::min(width, found->width - x);
	const size_t rows = std::min(height, found->height - y);
	for (size_t row = 0; row < rows; ++row)
		std::memcpy(&found->coverage[(y + row) * found->width + x], pixels + row * pitch, columns);
}

// The pair and the colour hold for every RenderBackend_DrawGlyph until the next call. A failed
// lookup is stored as null too, so the glyphs that follow are reported rather than drawn with the
// previous pair.
void RenderBackend_PrepareToDrawGlyphs(RenderBackend_GlyphAtlas *atlas, RenderBackend_Surface *destination_surface, unsigned char red, unsigned char green, unsigned char blue)
{
	RenderBackend_GlyphAtlas *found_atlas = FindAtlas(atlas);
	RenderBackend_Surface *found_destination = FindSurface(destination_surface);
	if (found_atlas == nullptr || found_destination == nullptr)
		headless_internal::Misuse("RenderBackend_PrepareToDrawGlyphs: not a live atlas or surface");

	state.glyph_atlas = found_atlas;
	state.glyph_destination = found_destination;
	state.glyph_red = red;
	state.glyph_green = green;
	state.glyph_blue = blue;
}

// Reuses ClipCopy with the atlas as the source, so a glyph cut off at the left of the destination
// starts further right in the atlas.
void RenderBackend_DrawGlyph(long x, long y, size_t glyph_x, size_t glyph_y, size_t glyph_width, size_t glyph_height)
{
	RenderBackend_GlyphAtlas *atlas = state.glyph_atlas;
	RenderBackend_Surface *destination = state.glyph_destination;
	if (atlas == nullptr || destination == nullptr)
	{
		headless_internal::Misuse("RenderBackend_DrawGlyph: no atlas and destination prepared");
		return;
	}

	Copy copy;
	copy.sx = ClampSize(glyph_x);
	copy.sy = ClampSize(glyph_y);
	copy.width = ClampSize(glyph_width);
	copy.height = ClampSize(glyph_height);
	copy.dx = ClampCoordinate(x);
	copy.dy = ClampCoordinate(y);

	const bool drawn = ClipCopy(&copy, ClampSize(atlas->width), ClampSize(atlas->height), ClampSize(destination->width), ClampSize(destination->height));

	headless::DrawOp op = NewOp(headless::DrawKind::Glyph, destination);
	// The rectangle is the glyph's place in the atlas, before clipping. `source` stays as NewOp
	// left it, since an atlas is not a surface.
	op.rect = RenderBackend_Rect{ClampSize(glyph_x), ClampSize(glyph_y), ClampSize(glyph_x) + ClampSize(glyph_width), ClampSize(glyph_y) + ClampSize(glyph_height)};
	op.x = x;
	op.y = y;
	op.red = state.glyph_red;
	op.green = state.glyph_green;
	op.blue = state.glyph_blue;
	op.written = WrittenRect(copy, drawn);
	LogDraw(op);

	if (!drawn)
		return;

	for (long long row = 0; row < copy.height; ++row)
	{
		const unsigned char *in = &atlas->coverage[ToSize(copy.sy + row) * atlas->width + ToSize(copy.sx)];
		unsigned char *out = &destination->pixels[(ToSize(copy.dy + row) * destination->width + ToSize(copy.dx)) * 4];
		for (long long column = 0; column < copy.width; ++column)
		{
			BlendPixel(out, state.glyph_red, state.glyph_green, state.glyph_blue, *in);
			++in;
			out += 4;
		}
	}
}

// The marks stay until RenderBackend_RestoreSurface clears them one by one; surfaces created with
// render_target false are passed over.
void RenderBackend_HandleRenderTargetLoss()
{
	// The framebuffer is not in the surface list, so it is never lost.
	for (const auto &surface : state.surfaces)
		if (surface->render_target)
			surface->lost = true;
}

// The window size is recorded even without a framebuffer; the picture fields then keep their
// earlier values.
void RenderBackend_HandleWindowResize(size_t width, size_t height)
{
	headless::WindowRecord &window = state.window;
	window.window_width = width;
	window.window_height = height;

	if (state.framebuffer == nullptr)
		return;

	const long long F = ClampSize(state.framebuffer->width);
	const long long G = ClampSize(state.framebuffer->height);
	const long long W = ClampSize(width);
	const long long H = ClampSize(height);

	// The window size goes first, the framebuffer size second. A 640 x 480 framebuffer in a 1920 x
	// 1080 window gives scale 2 and a 1440 x 1080 picture at x = 240.
	const RenderBackend_Letterbox box = RenderBackend_ComputeLetterbox(ToSize(W), ToSize(H), ToSize(F), ToSize(G));
	window.scale = box.scale;
	window.picture_width = box.width;
	window.picture_height = box.height;
	window.picture_x = box.x;
	window.picture_y = box.y;
	window.upscaled = box.upscaled;
	// The intermediate size is taken only when that step is in use, and is recorded as 0
	// otherwise.
	window.upscaled_width = box.upscaled ? box.upscaled_width : 0;
	window.upscaled_height = box.upscaled ? box.upscaled_height : 0;
}

// --- Control ------------------------------------------------------------------------

namespace headless
{

unsigned long Frame()
{
	return state.frame;
}

// Stays in force for every later init until it is switched off or the renderer is reset; the other
// two failure switches behave the same way.
void SetRendererInitFails(bool fails)
{
	state.init_fails = fails;
}

void SetCreateSurfaceFails(bool fails)
{
	state.create_surface_fails = fails;
}

void SetCreateGlyphAtlasFails(bool fails)
{
	state.create_atlas_fails = fails;
}

// A reference into the live state, so its values change with later calls; copy it to compare
// before and after.
const WindowRecord &Window()
{
	return state.window;
}

// Null once the renderer is closed, although the Framebuffer... readers below still return the
// last picture.
RenderBackend_Surface *Framebuffer()
{
	return state.framebuffer.get();
}

size_t LiveSurfaces()
{
	return state.surfaces.size();
}

size_t LiveGlyphAtlases()
{
	return state.atlases.size();
}

// The outputs are written only on success.
bool SurfaceSize(const RenderBackend_Surface *surface, size_t *width, size_t *height)
{
	const RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr)
		return false;
	*width = found->width;
	*height = found->height;
	return true;
}

bool IsRenderTarget(const RenderBackend_Surface *surface)
{
	const RenderBackend_Surface *found = FindSurface(surface);
	return found != nullptr && found->render_target;
}

// Answers false for an unknown surface without reporting it, whereas RenderBackend_IsSurfaceLost
// records a misuse.
bool IsLost(const RenderBackend_Surface *surface)
{
	const RenderBackend_Surface *found = FindSurface(surface);
	return found != nullptr && found->lost;
}

std::vector<unsigned char> SurfaceRGBA(const RenderBackend_Surface *surface)
{
	const RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr)
		return std::vector<unsigned char>();
	return found->pixels;
}

// An unknown surface or a position outside gives all zeros, the same value as a transparent black
// pixel.
Pixel SurfacePixel(const RenderBackend_Surface *surface, size_t x, size_t y)
{
	const RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr || x >= found->width || y >= found->height)
		return Pixel{0, 0, 0, 0};
	const unsigned char *p = &found->pixels[(y * found->width + x) * 4];
	return Pixel{p[0], p[1], p[2], p[3]};
}

// Stores the bytes as given, without the pure-black rule, so it can set up partial alpha that an
// upload cannot. Input shorter than width * height * 4 is refused before anything is written; a
// larger picture is cropped and a smaller one leaves the rest alone.
bool SetSurfaceRGBA(RenderBackend_Surface *surface, const std::vector<unsigned char> &rgba, size_t width, size_t height)
{
	RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr || rgba.size() < width * height * 4)
		return false;
	const size_t columns = std::min(width, found->width);
	const size_t rows = std::min(height, found->height);
	for (size_t row = 0; row < rows; ++row)
		std::memcpy(&found->pixels[row * found->width * 4], &rgba[row * width * 4], columns * 4);
	return true;
}

bool FramebufferSize(size_t *width, size_t *height)
{
	const RenderBackend_Surface *framebuffer = PresentedFramebuffer();
	if (framebuffer == nullptr)
		return false;
	*width = framebuffer->width;
	*height = framebuffer->height;
	return true;
}

std::vector<unsigned char> FramebufferRGBA()
{
	const RenderBackend_Surface *framebuffer = PresentedFramebuffer();
	if (framebuffer == nullptr)
		return std::vector<unsigned char>();
	return framebuffer->pixels;
}

// Leaves alpha out, so framebuffers that differ only in alpha give equal results here and in
// FramebufferHash.
std::vector<unsigned char> FramebufferRGB()
{
	const RenderBackend_Surface *framebuffer = PresentedFramebuffer();
	if (framebuffer == nullptr)
		return std::vector<unsigned char>();

	const size_t count = framebuffer->width * framebuffer->height;
	std::vector<unsigned char> rgb(count * 3);
	for (size_t i = 0; i < count; ++i)
	{
		rgb[i * 3 + 0] = framebuffer->pixels[i * 4 + 0];
		rgb[i * 3 + 1] = framebuffer->pixels[i * 4 + 1];
		rgb[i * 3 + 2] = framebuffer->pixels[i * 4 + 2];
	}
	return rgb;
}

// Alpha is reported as 255 whatever is stored, also for a missing framebuffer or an outside
// position, which read as opaque black.
Pixel FramebufferPixel(size_t x, size_t y)
{
	const RenderBackend_Surface *framebuffer = PresentedFramebuffer();
	if (framebuffer == nullptr || x >= framebuffer->width || y >= framebuffer->height)
		return Pixel{0, 0, 0, 255};
	const unsigned char *p = &framebuffer->pixels[(y * framebuffer->width + x) * 4];
	return Pixel{p[0], p[1], p[2], 255};
}

// A 64-bit FNV-1a hash over the size and then the RGB bytes. Without a framebuffer both sizes stay
// 0 and no pixel follows, so the result is a fixed value, not an error.
uint64_t FramebufferHash()
{
	uint64_t hash = 14695981039346656037ULL;
	auto add = [&hash](unsigned char byte) {
		hash ^= byte;
		hash *= 1099511628211ULL;
	};

	size_t width = 0;
	size_t height = 0;
	FramebufferSize(&width, &height);
	// Hashing the size first keeps apart pictures with the same bytes in another shape, such as 2
	// x 3 and 3 x 2. Shifting out the low byte first makes the result independent of the machine's
	// byte order.
	for (int shift = 0; shift < 64; shift += 8)
		add(static_cast<unsigned char>(static_cast<uint64_t>(width) >> shift));
	for (int shift = 0; shift < 64; shift += 8)
		add(static_cast<unsigned char>(static_cast<uint64_t>(height) >> shift));
	for (unsigned char byte : FramebufferRGB())
		add(byte);
	return hash;
}

bool WriteFramebufferPNG(const std::string &path)
{
	size_t width = 0;
	size_t height = 0;
	if (!FramebufferSize(&width, &height))
		return false;
	const std::vector<unsigned char> rgb = FramebufferRGB();
	return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 3, rgb.data(), static_cast<int>(width * 3)) != 0;
}

// Writes four channels, so transparency is kept in the file, unlike WriteFramebufferPNG.
bool WriteSurfacePNG(const RenderBackend_Surface *surface, const std::string &path)
{
	const RenderBackend_Surface *found = FindSurface(surface);
	if (found == nullptr)
		return false;
	return stbi_write_png(path.c_str(), static_cast<int>(found->width), static_cast<int>(found->height), 4, found->pixels.data(), static_cast<int>(found->width * 4)) != 0;
}

// An empty function or nullptr removes the hook, as RenderBackend_DrawScreen tests it before
// calling.
void SetPresentHook(std::function<void(unsigned long frame)> hook)
{
	state.present_hook = std::move(hook);
}

void LoseRenderTargets()
{
	RenderBackend_HandleRenderTargetLoss();
}

// Refers to the live log: further drawing may move its entries, so a reference to one must not be
// kept across draw calls.
const std::vector<DrawOp> &DrawLog()
{
	return state.draw_log;
}

void ClearDrawLog()
{
	state.draw_log.clear();
	state.draw_log_dropped = 0;
}

size_t DrawLogDropped()
{
	return state.draw_log_dropped;
}

// Lowering it below the current size removes nothing, it only stops new entries; 0 means that
// operations are counted but not stored.
void SetDrawLogCapacity(size_t capacity)
{
	state.draw_log_capacity = capacity;
}

} // namespace headless
