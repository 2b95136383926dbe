// SDL2 renderer back end: the window, the framebuffer, the
// surfaces and the glyph atlases, drawn with SDL's 2-D renderer.

#include "../Rendering.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_syswm.h>

#include "../ClipCopy.h"
#include "../Platform.h"
#include "RenderingInternal.h"
#include "Window.h"

// A texture with its size and its place in the list of surfaces. The size is kept here so that
// clipping needs no query to SDL.
struct RenderBackend_Surface
{
	SDL_Texture *texture;
	size_t width;
	size_t height;
	bool render_target;
	// Set by RenderBackend_HandleRenderTargetLoss when the texture's pixels may be gone, and
	// cleared by RenderBackend_RestoreSurface. Only surfaces with render_target set are marked.
	bool lost;

	RenderBackend_Surface *next;
	RenderBackend_Surface *prev;
};

struct RenderBackend_GlyphAtlas
{
	SDL_Texture *texture;
	size_t width;
	size_t height;
};

// Shared with the platform back end, which uses it for the icon and as the parent of message
// boxes. NULL before RenderBackend_Init and after RenderBackend_Deinit.
SDL_Window *window;

namespace
{

SDL_Renderer *renderer;

// Handed out by RenderBackend_Init as an ordinary drawing surface, but it is static and never
// joins the surface list. It must therefore not go to RenderBackend_FreeSurface, which frees heap
// memory; RenderBackend_Deinit releases its texture.
RenderBackend_Surface framebuffer;

// Intermediate picture between framebuffer and window. The texture is NULL when the letterbox
// needs none or when it could not be made, and RenderBackend_DrawScreen chooses its path by that.
struct
{
	SDL_Texture *texture;
	size_t width;
	size_t height;
} upscaled_framebuffer;

// Where the picture lies inside the window; the area around it is cleared to black on each
// presentation.
SDL_Rect window_rect;

// Head of a doubly linked list of the surfaces from RenderBackend_CreateSurface, kept so that a
// render-target loss can reach all of them.
RenderBackend_Surface *surface_list_head;

// The atlas and destination chosen by RenderBackend_PrepareToDrawGlyphs for the
// RenderBackend_DrawGlyph calls that follow. Freeing either object resets its pointer here.
RenderBackend_GlyphAtlas *glyph_atlas;
RenderBackend_Surface *glyph_destination_surface;

const char *const fatal_error_title = "Fatal error (SDLTexture rendering backend)";

// Appends SDL's current error text, so it must be called before any clean-up that could change
// that text.
void ShowFatalError(const char *what)
{
	std::string message = std::string(what) + SDL_GetError();
	Backend_ShowMessageBox(fatal_error_title, message.c_str());
}

} // namespace

////////////////////
// Pure helpers
////////////////////

bool RenderBackend_SDL2_ClipCopy(const RenderBackend_Rect *rect, size_t source_width, size_t source_height, long long x, long long y, size_t destination_width, size_t destination_height, SDL_Rect *source_out, SDL_Rect *destination_out)
{
	// The shared clipping works on edges, while SDL wants a position and a size: left 10 and right
	// 26 become x 10 and w 16. The source takes its size from the destination, so the copy is
	// never scaled.
	RenderBackend_Rect source, destination;
	if (!RenderBackend_ClipCopy(rect, source_width, source_height, x, y, destination_width, destination_height, &source, &destination))
		return false;

	// Both rectangles now lie inside surfaces of at most INT_MAX pixels a side
	// (the textures were made with int sizes).
	destination_out->x = (int)destination.left;
	destination_out->y = (int)destination.top;
	destination_out->w = (int)(destination.right - destination.left);
	destination_out->h = (int)(destination.bottom - destination.top);
	source_out->x = (int)source.left;
	source_out->y = (int)source.top;
	source_out->w = destination_out->w;
	source_out->h = destination_out->h;
	return true;
}

namespace
{

// Clips a fill rectangle to a surface; false when nothing is left.
bool ClipFill(const RenderBackend_Rect *rect, size_t width, size_t height, SDL_Rect *out)
{
	// The surface size is cast to a signed type so that negative edges compare correctly. On a 320
	// x 240 surface, left -8, top 0, right 20, bottom 300 becomes x 0, y 0, w 20, h 240.
	long long left = rect->left < 0 ? 0 : rect->left;
	long long top = rect->top < 0 ? 0 : rect->top;
	long long right = rect->right > (long long)width ? (long long)width : rect->right;
	long long bottom = rect->bottom > (long long)height ? (long long)height : rect->bottom;

	// Catches empty and reversed rectangles as well as those wholly outside: left 400 on a
	// 320-wide surface leaves right at 320, which is not beyond left.
	if (right <= left || bottom <= top)
		return false;

	out->x = (int)left;
	out->y = (int)top;
	out->w = (int)(right - left);
	out->h = (int)(bottom - top);

	return true;
}

} // namespace

////////////////////
// Test-only accessors
////////////////////

SDL_Renderer *RenderBackend_SDL2_GetRenderer()
{
	return renderer;
}

SDL_Texture *RenderBackend_SDL2_GetFramebufferTexture()
{
	return framebuffer.texture;
}

SDL_Texture *RenderBackend_SDL2_GetSurfaceTexture(RenderBackend_Surface *surface)
{
	return surface != NULL ? surface->texture : NULL;
}

SDL_Texture *RenderBackend_SDL2_GetUpscaledFramebufferTexture()
{
	return upscaled_framebuffer.texture;
}

SDL_Rect RenderBackend_SDL2_GetWindowRect()
{
	return window_rect;
}

////////////////////
// Window and framebuffer
////////////////////

namespace
{

// On X11 a full-screen request is carried out by the window manager. Without
// one nobody does: SDL then takes the window for the full-screen size, and
// its renderer draws for that size, while the X server keeps the window at the
// size it was made with, so only a corner of the picture is seen. There the
// window is given the full-screen size and place here, as a window manager
// would have done. libX11 is the one SDL already uses; it is looked up, not
// linked, so game-sdl2 runs where SDL uses another video driver.
void FitFullscreenWindowWithoutWindowManager()
{
#if defined(SDL_VIDEO_DRIVER_X11)
	// SDL reads the version field to learn which layout of the structure the caller was built
	// with, so it must be filled in before the query.
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);

	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return;

	void *x11 = SDL_LoadObject("libX11.so.6");

	if (x11 == NULL)
		return;

	// These types repeat the Xlib prototypes, because the functions are called through looked-up
	// pointers and the compiler cannot check them against the library.
	typedef Status (*GetWindowAttributesFunction)(Display * display, Window window, XWindowAttributes * attributes);
	typedef int (*MoveResizeWindowFunction)(Display * display, Window window, int x, int y, unsigned int width, unsigned int height);
	typedef int (*SyncFunction)(Display * display, Bool discard);

	const GetWindowAttributesFunction get_window_attributes = (GetWindowAttributesFunction)SDL_LoadFunction(x11, "XGetWindowAttributes");
	const MoveResizeWindowFunction move_resize_window = (MoveResizeWindowFunction)SDL_LoadFunction(x11, "XMoveResizeWindow");
	const SyncFunction sync = (SyncFunction)SDL_LoadFunction(x11, "XSync");

	Display *const display = info.info.x11.display;
	const Window x11_window = info.info.x11.window;
	XWindowAttributes window_attributes, root_attributes;
	SDL_Rect bounds;
	int width, height;

	// The order of the tests matters: the pointers are checked before they are called, and the
	// window's attributes supply the root window for the second query. If any test fails, the
	// window is left as it is.
	if (get_window_attributes != NULL && move_resize_window != NULL && sync != NULL
		&& get_window_attributes(display, x11_window, &window_attributes)
		&& get_window_attributes(display, window_attributes.root, &root_attributes)
		// A window manager is the client that redirects the root's substructure.
		&& (root_attributes.all_event_masks & SubstructureRedirectMask) == 0
		&& SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0)
	{
		// This is the size SDL believes the window has, whereas window_attributes holds what the X
		// server reports. A difference between them, or in position, is what calls for the move.
		SDL_GetWindowSize(window, &width, &height);

		if (width > 0 && height > 0 && (window_attributes.x != bounds.x || window_attributes.y != bounds.y || window_attributes.width != width || window_attributes.height != height))
		{
			Backend_PrintInfo("No window manager: the full-screen window is placed at (%d, %d), %d x %d", bounds.x, bounds.y, width, height);
			move_resize_window(display, x11_window, bounds.x, bounds.y, (unsigned int)width, (unsigned int)height);
			// Sends the request and waits until the server has processed it. False keeps the
			// events already queued, which SDL still has to read.
			sync(display, False);
		}
	}

	SDL_UnloadObject(x11);
#endif
}

} // namespace

// Builds window, renderer and framebuffer in that order, since each needs the one before. If one
// of them fails, those already made are destroyed, a message box is shown and NULL is returned. A
// refused full-screen switch or missing driver information is only logged.
RenderBackend_Surface *RenderBackend_Init(const char *window_title, size_t screen_width, size_t screen_height, bool fullscreen)
{
	Backend_PrintInfo("Available SDL render drivers:");

	for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
	{
		SDL_RendererInfo info;

		if (SDL_GetRenderDriverInfo(i, &info) < 0)
			Backend_PrintError("Couldn't get render driver information: %s", SDL_GetError());
		else
			Backend_PrintInfo("%s", info.name);
	}

	// Checked before the sizes are cast to int. No SDL call has failed at this point, so the error
	// text is set by hand for ShowFatalError to append.
	if (screen_width == 0 || screen_height == 0 || screen_width > INT_MAX || screen_height > INT_MAX)
	{
		SDL_SetError("Invalid window size");
		ShowFatalError("Could not create window: ");
		return NULL;
	}

	window = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, (int)screen_width, (int)screen_height, SDL_WINDOW_RESIZABLE);

	if (window == NULL)
	{
		ShowFatalError("Could not create window: ");
		return NULL;
	}

	if (fullscreen)
		if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) < 0)
			Backend_PrintError("Couldn't set window to fullscreen: %s", SDL_GetError());

	// SDL reads this hint when the renderer is created, so it has to be set first.
	SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

	// With -1, SDL picks the first driver that offers both flags. Target textures are required
	// because the framebuffer and the render-target surfaces are drawn into.
	renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);

	if (renderer == NULL)
	{
		ShowFatalError("Could not create renderer: ");
		SDL_DestroyWindow(window);
		window = NULL;
		return NULL;
	}

	// After the renderer: an OpenGL renderer makes SDL create the X window
	// anew.
	if (fullscreen && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
		FitFullscreenWindowWithoutWindowManager();

	SDL_RendererInfo info;

	if (SDL_GetRendererInfo(renderer, &info) < 0)
		Backend_PrintError("Couldn't get selected render driver information: %s", SDL_GetError());
	else
		Backend_PrintInfo("Selected SDL render driver: %s", info.name);

	// RGBA32 means the bytes lie as R, G, B, A in memory on any byte order, which is how the
	// upload functions write them.
	framebuffer.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, (int)screen_width, (int)screen_height);

	if (framebuffer.texture == NULL)
	{
		ShowFatalError("Could not create framebuffer: ");
		SDL_DestroyRenderer(renderer);
		renderer = NULL;
		SDL_DestroyWindow(window);
		window = NULL;
		return NULL;
	}

	// Black is stored with alpha 0. Blending would skip those pixels and let the earlier contents
	// of the upscaled framebuffer, which is not cleared, show through.
	SDL_SetTextureBlendMode(framebuffer.texture, SDL_BLENDMODE_NONE);

	framebuffer.width = screen_width;
	framebuffer.height = screen_height;
	framebuffer.render_target = true;
	framebuffer.lost = false;
	framebuffer.next = NULL;
	framebuffer.prev = NULL;

	// The picture is fitted to the size the renderer really draws into (a
	// full-screen window's), not to the size that was asked for.
	int output_width, output_height;

	// Has to follow the framebuffer set-up, because RenderBackend_HandleWindowResize does nothing
	// without the texture and fits the picture to the framebuffer's size.
	if (SDL_GetRendererOutputSize(renderer, &output_width, &output_height) == 0 && output_width > 0 && output_height > 0)
		RenderBackend_HandleWindowResize((size_t)output_width, (size_t)output_height);
	else
		RenderBackend_HandleWindowResize(screen_width, screen_height);

	Backend_PostWindowCreation();

	return &framebuffer;
}

// Releases textures, then the renderer, then the window, each before what it depends on. Surfaces
// and atlases held by callers are not freed here, and their textures go with the renderer, so they
// must be freed before this call.
void RenderBackend_Deinit()
{
	if (upscaled_framebuffer.texture != NULL)
	{
		SDL_DestroyTexture(upscaled_framebuffer.texture);
		upscaled_framebuffer.texture = NULL;
	}

	if (framebuffer.texture != NULL)
	{
		SDL_DestroyTexture(framebuffer.texture);
		framebuffer.texture = NULL;
	}

	if (renderer != NULL)
	{
		SDL_DestroyRenderer(renderer);
		renderer = NULL;
	}

	if (window != NULL)
	{
		SDL_DestroyWindow(window);
		window = NULL;
	}

	// With these cleared, a later RenderBackend_DrawGlyph returns early instead of using the
	// destroyed renderer.
	glyph_atlas = NULL;
	glyph_destination_surface = NULL;
}

// Scales in up to two steps: the framebuffer fills the upscaled texture, then that is fitted into
// window_rect. Without an upscaled texture the framebuffer goes straight to the window. Errors are
// logged and the frame is presented anyway.
void RenderBackend_DrawScreen()
{
	if (upscaled_framebuffer.texture != NULL)
	{
		if (SDL_SetRenderTarget(renderer, upscaled_framebuffer.texture) < 0)
			Backend_PrintError("Couldn't set upscaled framebuffer as the current rendering target: %s", SDL_GetError());

		if (SDL_RenderCopy(renderer, framebuffer.texture, NULL, NULL) < 0)
			Backend_PrintError("Failed to copy framebuffer texture to upscaled framebuffer: %s", SDL_GetError());
	}

	// NULL selects the window itself. It stays the target after presenting, so each later drawing
	// path has to select its own texture first.
	if (SDL_SetRenderTarget(renderer, NULL) < 0)
		Backend_PrintError("Couldn't set default render target as the current rendering target: %s", SDL_GetError());

	if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0xFF) < 0)
		Backend_PrintError("Couldn't set color for drawing operations: %s", SDL_GetError());

	// Clears the whole window, which gives the black bars around the picture and removes whatever
	// the back buffer held.
	SDL_RenderClear(renderer);

	if (SDL_RenderCopy(renderer, upscaled_framebuffer.texture != NULL ? upscaled_framebuffer.texture : framebuffer.texture, NULL, &window_rect) < 0)
		Backend_PrintError("Failed to copy upscaled framebuffer texture to default render target: %s", SDL_GetError());

	SDL_RenderPresent(renderer);
}

// Called from RenderBackend_Init and again for window size events. It recomputes the picture's
// place and replaces the upscaled texture, while the framebuffer keeps its size and contents.
void RenderBackend_HandleWindowResize(size_t width, size_t height)
{
	if (framebuffer.texture == NULL)
		return;

	const RenderBackend_Letterbox letterbox = RenderBackend_ComputeLetterbox(width, height, framebuffer.width, framebuffer.height);

	// The old texture fits only the old window size. It is cleared as well as destroyed, so a new
	// layout that needs none, or a failed creation, leaves NULL behind.
	if (upscaled_framebuffer.texture != NULL)
	{
		SDL_DestroyTexture(upscaled_framebuffer.texture);
		upscaled_framebuffer.texture = NULL;
	}

	upscaled_framebuffer.width = letterbox.upscaled_width;
	upscaled_framebuffer.height = letterbox.upscaled_height;

	window_rect.x = letterbox.x;
	window_rect.y = letterbox.y;
	window_rect.w = letterbox.width;
	window_rect.h = letterbox.height;

	if (letterbox.upscaled)
	{
		if (upscaled_framebuffer.width <= INT_MAX && upscaled_framebuffer.height <= INT_MAX)
		{
			// SDL fixes a texture's filter from this hint at creation. Only the upscaled texture
			// gets smooth scaling; the hint goes back to "nearest" so that surfaces and atlases
			// made later keep hard pixel edges.
			SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
			upscaled_framebuffer.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, (int)upscaled_framebuffer.width, (int)upscaled_framebuffer.height);
			SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
		}

		// Not fatal: RenderBackend_DrawScreen then scales the framebuffer directly into
		// window_rect.
		if (upscaled_framebuffer.texture == NULL)
			Backend_PrintError("Couldn't regenerate upscaled framebuffer");
		else
			SDL_SetTextureBlendMode(upscaled_framebuffer.texture, SDL_BLENDMODE_NONE);
	}
}

////////////////////
// Surfaces
////////////////////

RenderBackend_Surface *RenderBackend_CreateSurface(size_t width, size_t height, bool render_target)
{
	// The limit guarantees that sizes and clipped positions on any surface fit the int fields of
	// SDL_Rect. A width or height of 0 is refused by SDL below and also gives NULL.
	if (renderer == NULL || width > INT_MAX || height > INT_MAX)
		return NULL;

	RenderBackend_Surface *surface = (RenderBackend_Surface *)malloc(sizeof(RenderBackend_Surface));

	if (surface == NULL)
		return NULL;

	// Only a texture with target access can be drawn into, so a surface made without render_target
	// can be uploaded to and copied from, but cannot be the destination of a blit, fill or glyph.
	surface->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, render_target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, (int)width, (int)height);

	if (surface->texture == NULL)
	{
		free(surface);
		return NULL;
	}

	surface->width = width;
	surface->height = height;
	surface->render_target = render_target;
	surface->lost = false;

	// Add to the head of the list.
	surface->prev = NULL;
	surface->next = surface_list_head;
	if (surface->next != NULL)
		surface->next->prev = surface;
	surface_list_head = surface;

	return surface;
}

// Takes the surface out of the list before freeing it, so that a later render-target loss does not
// walk into freed memory. NULL is accepted.
void RenderBackend_FreeSurface(RenderBackend_Surface *surface)
{
	if (surface == NULL)
		return;

	if (surface->next != NULL)
		surface->next->prev = surface->prev;
	// A surface without a predecessor is the head, so the list then has to start at its successor.
	if (surface->prev != NULL)
		surface->prev->next = surface->next;
	else
		surface_list_head = surface->next;

	// Otherwise RenderBackend_DrawGlyph would read the size of a freed surface.
	if (glyph_destination_surface == surface)
		glyph_destination_surface = NULL;

	SDL_DestroyTexture(surface->texture);
	free(surface);
}

bool RenderBackend_IsSurfaceLost(RenderBackend_Surface *surface)
{
	return surface->lost;
}

// Clears the mark only and brings back no pixels; the caller has to draw or upload the contents
// again.
void RenderBackend_RestoreSurface(RenderBackend_Surface *surface)
{
	surface->lost = false;
}

// Converts three-byte RGB rows without padding into RGBA and writes them at the top left corner.
// An image smaller than the surface leaves the rest of the texture unchanged.
void RenderBackend_UploadSurface(RenderBackend_Surface *surface, const unsigned char *pixels, size_t width, size_t height)
{
	// Never write outside the texture: keep the part that fits, reading the
	// caller's rows at their own stride.
	const size_t crop_width = width < surface->width ? width : surface->width;
	const size_t crop_height = height < surface->height ? height : surface->height;

	if (crop_width == 0 || crop_height == 0)
		return;

	unsigned char *buffer = (unsigned char *)malloc(crop_width * crop_height * 4);

	if (buffer == NULL)
	{
		Backend_PrintError("Couldn't allocate memory for surface buffer");
		return;
	}

	for (size_t y = 0; y < crop_height; ++y)
	{
		// Source rows advance by the full image width, buffer rows by the cropped one. For a
		// 320-wide image on a 300-wide surface, that is 960 bytes read and 1200 bytes written per
		// row.
		const unsigned char *source_pointer = &pixels[y * width * 3];
		unsigned char *destination_pointer = &buffer[y * crop_width * 4];

		for (size_t x = 0; x < crop_width; ++x)
		{
			const unsigned char r = source_pointer[0], g = source_pointer[1], b = source_pointer[2];
			destination_pointer[0] = r;
			destination_pointer[1] = g;
			destination_pointer[2] = b;
			destination_pointer[3] = (r | g | b) != 0 ? 0xFF : 0; // pure black is transparent

			source_pointer += 3;
			destination_pointer += 4;
		}
	}

	SDL_Rect rect = {0, 0, (int)crop_width, (int)crop_height};

	if (SDL_UpdateTexture(surface->texture, &rect, buffer, (int)(crop_width * 4)) < 0)
		Backend_PrintError("Couldn't update part of texture: %s", SDL_GetError());

	free(buffer);
}

// Copies without scaling, after clipping to both surfaces. The destination must have been made as
// a render target. A rectangle that is clipped away entirely is not an error.
void RenderBackend_Blit(RenderBackend_Surface *source_surface, const RenderBackend_Rect *rect, RenderBackend_Surface *destination_surface, long x, long y, bool colour_key)
{
	SDL_Rect source_rect, destination_rect;

	if (!RenderBackend_SDL2_ClipCopy(rect, source_surface->width, source_surface->height, x, y, destination_surface->width, destination_surface->height, &source_rect, &destination_rect))
		return;

	// Alpha blending skips the transparent pixels; no blending copies them, alpha included.
	if (SDL_SetTextureBlendMode(source_surface->texture, colour_key ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE) < 0)
		Backend_PrintError("Couldn't set texture blend mode: %s", SDL_GetError());

	// Stops on failure, because the copy would otherwise land on whichever target was selected
	// before.
	if (SDL_SetRenderTarget(renderer, destination_surface->texture) < 0)
	{
		Backend_PrintError("Couldn't set current rendering target: %s", SDL_GetError());
		return;
	}

	if (SDL_RenderCopy(renderer, source_surface->texture, &source_rect, &destination_rect) < 0)
		Backend_PrintError("Couldn't copy part of texture to rendering target: %s", SDL_GetError());
}

void RenderBackend_ColourFill(RenderBackend_Surface *surface, const RenderBackend_Rect *rect, unsigned char red, unsigned char green, unsigned char blue)
{
	SDL_Rect sdl_rect;

	if (!ClipFill(rect, surface->width, surface->height, &sdl_rect))
		return;

	// Follows the same rule as RenderBackend_UploadSurface, so an area filled with black is
	// skipped by later colour-keyed blits.
	const unsigned char alpha = red == 0 && green == 0 && blue == 0 ? 0 : 0xFF; // Black is transparent

	if (SDL_SetRenderDrawColor(renderer, red, green, blue, alpha) < 0)
	{
		Backend_PrintError("Couldn't set color for drawing operations: %s", SDL_GetError());
		return;
	}

	if (SDL_SetRenderTarget(renderer, surface->texture) < 0)
	{
		Backend_PrintError("Couldn't set texture current rendering target: %s", SDL_GetError());
		return;
	}

	// The fill has to replace pixels. With blending on, black with alpha 0 would change nothing,
	// and clearing an area to transparent would not work.
	if (SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE) < 0)
		Backend_PrintError("Couldn't disable blending for drawing operations: %s", SDL_GetError());

	if (SDL_RenderFillRect(renderer, &sdl_rect) < 0)
		Backend_PrintError("Couldn't fill rectangle on current rendering target: %s", SDL_GetError());

	if (SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND) < 0)
		Backend_PrintError("Couldn't enable alpha blending for drawing operations: %s", SDL_GetError());
}

////////////////////
// Render-target loss
////////////////////

void RenderBackend_HandleRenderTargetLoss()
{
	// Static textures are passed over, since a target reset concerns only textures that are drawn
	// into. The owner learns of the loss through RenderBackend_IsSurfaceLost.
	for (RenderBackend_Surface *surface = surface_list_head; surface != NULL; surface = surface->next)
		if (surface->render_target)
			surface->lost = true;
}

////////////////////
// Glyphs
////////////////////

RenderBackend_GlyphAtlas *RenderBackend_CreateGlyphAtlas(size_t width, size_t height)
{
	RenderBackend_GlyphAtlas *atlas = (RenderBackend_GlyphAtlas *)malloc(sizeof(RenderBackend_GlyphAtlas));

	if (atlas == NULL)
		return NULL;

	// Starts as NULL so that an oversized request, which skips the creation, ends in the same
	// error path as a failed one.
	atlas->texture = NULL;

	if (width > INT_MAX || height > INT_MAX)
		SDL_SetError("Texture dimensions are too large");
	else
		atlas->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, (int)width, (int)height);

	if (atlas->texture == NULL)
	{
		Backend_PrintError("Couldn't create texture for renderer: %s", SDL_GetError());
		free(atlas);
		return NULL;
	}

	atlas->width = width;
	atlas->height = height;

	return atlas;
}

void RenderBackend_DestroyGlyphAtlas(RenderBackend_GlyphAtlas *atlas)
{
	if (atlas == NULL)
		return;

	// Keeps RenderBackend_DrawGlyph from using a freed atlas if it is called before the next
	// RenderBackend_PrepareToDrawGlyphs.
	if (glyph_atlas == atlas)
		glyph_atlas = NULL;

	SDL_DestroyTexture(atlas->texture);
	free(atlas);
}

void RenderBackend_UploadGlyph(RenderBackend_GlyphAtlas *atlas, size_t x, size_t y, const unsigned char *pixels, size_t width, size_t height, size_t pitch)
{
	// Never write outside the atlas: keep the part that fits.
	if (x >= atlas->width || y >= atlas->height)
		return;

	// The check above ensures x and y lie inside the atlas, so these subtractions cannot wrap. In
	// a 128-wide atlas, a 16-wide glyph at x 120 keeps 128 - 120 = 8 columns.
	const size_t crop_width = width < atlas->width - x ? width : atlas->width - x;
	const size_t crop_height = height < atlas->height - y ? height : atlas->height - y;

	if (crop_width == 0 || crop_height == 0)
		return;

	unsigned char *buffer = (unsigned char *)malloc(crop_width * crop_height * 4);

	if (buffer == NULL)
		return;

	for (size_t iy = 0; iy < crop_height; ++iy)
	{
		// Rows are pitch bytes apart, which may be more than the glyph's width; each pixel is a
		// single byte.
		const unsigned char *source_pointer = &pixels[iy * pitch];
		unsigned char *destination_pointer = &buffer[iy * crop_width * 4];

		// Each pixel becomes white with the source byte as its alpha. The text colour can then be
		// applied at drawing time, and one atlas serves every colour.
		for (size_t ix = 0; ix < crop_width; ++ix)
		{
			*destination_pointer++ = 0xFF;
			*destination_pointer++ = 0xFF;
			*destination_pointer++ = 0xFF;
			*destination_pointer++ = *source_pointer++;
		}
	}

	SDL_Rect rect = {(int)x, (int)y, (int)crop_width, (int)crop_height};

	if (SDL_UpdateTexture(atlas->texture, &rect, buffer, (int)(crop_width * 4)) < 0)
		Backend_PrintError("Couldn't update texture: %s", SDL_GetError());

	free(buffer);
}

// Sets the state shared by a run of RenderBackend_DrawGlyph calls. Those calls do not select the
// target again, so a blit, fill or presentation in between requires another call here.
void RenderBackend_PrepareToDrawGlyphs(RenderBackend_GlyphAtlas *atlas, RenderBackend_Surface *destination_surface, unsigned char red, unsigned char green, unsigned char blue)
{
	glyph_atlas = atlas;
	glyph_destination_surface = destination_surface;

	// The NULL has already been stored, so the following RenderBackend_DrawGlyph calls draw
	// nothing.
	if (atlas == NULL || destination_surface == NULL)
		return;

	if (SDL_SetRenderTarget(renderer, destination_surface->texture) < 0)
		Backend_PrintError("Couldn't set texture as current rendering target: %s", SDL_GetError());

	// The colour multiplies the atlas's white pixels, so 255 in the atlas becomes exactly the
	// requested value. With red 200, for instance, 255 * 200 / 255 = 200.
	if (SDL_SetTextureColorMod(atlas->texture, red, green, blue) < 0)
		Backend_PrintError("Couldn't set additional color value: %s", SDL_GetError());

	// The stored alpha then mixes glyph and background: a source byte of 128 covers the background
	// by about half.
	if (SDL_SetTextureBlendMode(atlas->texture, SDL_BLENDMODE_BLEND) < 0)
		Backend_PrintError("Couldn't set texture blend mode: %s", SDL_GetError());
}

void RenderBackend_DrawGlyph(long x, long y, size_t glyph_x, size_t glyph_y, size_t glyph_width, size_t glyph_height)
{
	if (glyph_atlas == NULL || glyph_destination_surface == NULL)
		return;

	// Atlas cells are size_t; anything beyond the atlas is clipped away.
	const long long limit = LLONG_MAX / 4;
	// Each term is capped at a quarter of the long long range, so left + width and top + height
	// cannot overflow. A 16-wide glyph at glyph_x 32 gives left 32 and right 48.
	RenderBackend_Rect rect;
	rect.left = glyph_x < (size_t)limit ? (long long)glyph_x : limit;
	rect.top = glyph_y < (size_t)limit ? (long long)glyph_y : limit;
	rect.right = rect.left + (glyph_width < (size_t)limit ? (long long)glyph_width : limit);
	rect.bottom = rect.top + (glyph_height < (size_t)limit ? (long long)glyph_height : limit);

	SDL_Rect source_rect, destination_rect;

	// Clips against the atlas as well as the destination, so a glyph partly off the edge shows
	// only its visible part, and one wholly outside is dropped.
	if (!RenderBackend_SDL2_ClipCopy(&rect, glyph_atlas->width, glyph_atlas->height, x, y, glyph_destination_surface->width, glyph_destination_surface->height, &source_rect, &destination_rect))
		return;

	if (SDL_RenderCopy(renderer, glyph_atlas->texture, &source_rect, &destination_rect) < 0)
		Backend_PrintError("Couldn't copy glyph texture portion to renderer: %s", SDL_GetError());
}
