// Private to the OpenGL 3 renderer back end and its tests.
#pragma once

#include <cstddef>
#include <vector>

#include <glad/gl.h>

#include "../Letterbox.h"
#include "../Rendering.h"

// Clips a 1:1 copy of `rect` of a source_width x source_height source to (x, y)
// of a destination_width x destination_height destination: the source
// rectangle is clipped to the source (moving the destination with it), then
// the destination rectangle to the destination (moving the source with it).
// Negative widths and heights count as 0. False when nothing is left;
// otherwise the two equally sized rectangles.
bool RenderBackend_OpenGL3_ClipCopy(const RenderBackend_Rect *rect, size_t source_width, size_t source_height, long long x, long long y, size_t destination_width, size_t destination_height, RenderBackend_Rect *source_out, RenderBackend_Rect *destination_out);

// The loader's after-call hook: logs any OpenGL error raised by the call
// named `name`. Reads the error through the loader's raw function pointer.
void RenderBackend_OpenGL3_PostGLCallCallback(void *ret, const char *name, GLADapiproc apiproc, int len_args, ...);

// Test-only accessors.
// Draws the pending batch now.
void RenderBackend_OpenGL3_Flush();
// Reads a surface (the framebuffer included) back as RGB rows from the top,
// flushing first. False for a null surface.
bool RenderBackend_OpenGL3_ReadSurface(RenderBackend_Surface *surface, std::vector<unsigned char> *rgb);
GLuint RenderBackend_OpenGL3_GetSurfaceTexture(const RenderBackend_Surface *surface);
bool RenderBackend_OpenGL3_GetSurfaceSize(const RenderBackend_Surface *surface, size_t *width, size_t *height);
RenderBackend_Surface *RenderBackend_OpenGL3_GetUpscaledFramebuffer(); // null while not needed
RenderBackend_Rect RenderBackend_OpenGL3_GetWindowRect();
size_t RenderBackend_OpenGL3_GetBatchCapacity(); // in quads
size_t RenderBackend_OpenGL3_GetBatchCount();    // quads waiting
