// Renderer back end: the window, the framebuffer and every surface, with
// colour-keyed and opaque copies, solid fills and coloured glyph copies.
// Callers pass rectangles and positions already multiplied by the magnification.
//
// Thread: the main thread only, for every function here.
// Pixels: the caller's pixel buffers are read during the call only, rows from
// the top. Surfaces keep colour and transparency: a pixel uploaded as pure
// black (red, green and blue 0) or filled black is transparent; a
// colour-keyed copy skips it, an opaque copy and a fill write it as it is.
// How a back end stores surfaces (texture formats) is its own.
// Ownership: the framebuffer belongs to the back end; every other surface and
// every glyph atlas belongs to whoever made it and is freed by it, before
// RenderBackend_Deinit.
#pragma once

#include <cstddef>

// In surface pixels; right and bottom exclusive.
struct RenderBackend_Rect
{
	long long left;
	long long top;
	long long right;
	long long bottom;
};

// Opaque to callers.
struct RenderBackend_Surface;
struct RenderBackend_GlyphAtlas;

// Makes the window with that title (copied) and the framebuffer of
// screen_width x screen_height pixels, then calls Backend_PostWindowCreation.
// Returns the framebuffer, which lives until RenderBackend_Deinit and is never
// passed to RenderBackend_FreeSurface; null after the back end has shown its
// own fatal message box.
RenderBackend_Surface *RenderBackend_Init(const char *window_title, size_t screen_width, size_t screen_height, bool fullscreen);
// Destroys the framebuffer and the window, after the callers have freed their
// surfaces and glyph atlases.
void RenderBackend_Deinit();
// Shows the framebuffer's contents in the window, scaled to fit and
// letterboxed; does not wait for the display.
void RenderBackend_DrawScreen();
// A new width x height surface, contents undefined; null on failure (no
// message). The caller owns it. A render-target surface may lose its contents
// (RenderBackend_IsSurfaceLost).
RenderBackend_Surface *RenderBackend_CreateSurface(size_t width, size_t height, bool render_target);
// Destroys a surface the caller made.
void RenderBackend_FreeSurface(RenderBackend_Surface *surface);
// True when the surface's contents were lost since it was made or last
// restored (a render-target reset).
bool RenderBackend_IsSurfaceLost(RenderBackend_Surface *surface);
// Clears the lost mark; the caller then fills the contents again.
void RenderBackend_RestoreSurface(RenderBackend_Surface *surface);
// `pixels`: width x height pixels of 3 bytes (red, green, blue), width x 3
// bytes a row, no padding. Replaces the surface's top-left width x height
// (what lies outside the surface is dropped); pure black becomes transparent.
void RenderBackend_UploadSurface(RenderBackend_Surface *surface, const unsigned char *pixels, size_t width, size_t height);
// Copies `rect` of the source to (x, y) of the destination at the same size,
// clipped to both surfaces; a negative width or height counts as 0. With
// `colour_key` transparent source pixels are skipped.
void RenderBackend_Blit(RenderBackend_Surface *source_surface, const RenderBackend_Rect *rect, RenderBackend_Surface *destination_surface, long x, long y, bool colour_key);
// Fills `rect` (clipped to the surface) with the colour; black fills make
// the pixels transparent.
void RenderBackend_ColourFill(RenderBackend_Surface *surface, const RenderBackend_Rect *rect, unsigned char red, unsigned char green, unsigned char blue);
// A width x height glyph atlas, owned by the caller; null on failure.
RenderBackend_GlyphAtlas *RenderBackend_CreateGlyphAtlas(size_t width, size_t height);
// Destroys an atlas the caller made.
void RenderBackend_DestroyGlyphAtlas(RenderBackend_GlyphAtlas *atlas);
// `pixels`: a width x height coverage image of one byte a pixel (0 none, 255
// full), rows `pitch` bytes apart. Stored at (x, y) of the atlas; what lies
// outside the atlas is dropped.
void RenderBackend_UploadGlyph(RenderBackend_GlyphAtlas *atlas, size_t x, size_t y, const unsigned char *pixels, size_t width, size_t height, size_t pitch);
// Selects the atlas, the destination and the text colour for the
// RenderBackend_DrawGlyph calls that follow; both must stay alive while
// they are drawn.
void RenderBackend_PrepareToDrawGlyphs(RenderBackend_GlyphAtlas *atlas, RenderBackend_Surface *destination_surface, unsigned char red, unsigned char green, unsigned char blue);
// Blends the atlas cell at (glyph_x, glyph_y), glyph_width x glyph_height,
// onto the selected destination at (x, y): each pixel gets the text colour
// with the coverage as its opacity.
void RenderBackend_DrawGlyph(long x, long y, size_t glyph_x, size_t glyph_y, size_t glyph_width, size_t glyph_height);
// Called by the platform back end (inside Backend_SystemTask) when the
// contents of render targets were lost: marks render-target surfaces lost.
void RenderBackend_HandleRenderTargetLoss();
// Called by the platform back end (inside Backend_SystemTask) and by
// RenderBackend_Init: recomputes how the framebuffer maps into a window of
// width x height pixels.
void RenderBackend_HandleWindowResize(size_t width, size_t height);
