// Private to the SDL2 renderer back end and its tests.
#pragma once

#include <cstddef>

#include <SDL.h>

#include "../Letterbox.h"
#include "../Rendering.h"

// Clips a 1:1 copy of `rect` of a source_width x source_height source to (x, y)
// of a destination_width x destination_height destination, as SDL_BlitSurface
// does: the source rectangle is clipped to the source (moving the destination
// with it), then the destination rectangle to the destination (moving the
// source with it). Negative widths and heights count as 0. False when nothing
// is left to copy; otherwise the two equally sized SDL rectangles.
bool RenderBackend_SDL2_ClipCopy(const RenderBackend_Rect *rect, size_t source_width, size_t source_height, long long x, long long y, size_t destination_width, size_t destination_height, SDL_Rect *source_out, SDL_Rect *destination_out);

// Test-only accessors.
SDL_Renderer *RenderBackend_SDL2_GetRenderer();
SDL_Texture *RenderBackend_SDL2_GetFramebufferTexture();
SDL_Texture *RenderBackend_SDL2_GetSurfaceTexture(RenderBackend_Surface *surface);
SDL_Texture *RenderBackend_SDL2_GetUpscaledFramebufferTexture(); // null while not needed
SDL_Rect RenderBackend_SDL2_GetWindowRect();
