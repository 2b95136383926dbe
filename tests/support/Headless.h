// The headless back end: every back-end family (platform, renderer, game pad,
// sound device) implemented in memory, so the whole game runs inside a test
// process, deterministically and without a window, a clock or a sound card.
//
// This header is the control side that tests use: scripting start-up
// failures, paths, keys, focus, quit and dropped files, reading what the game
// drew, driving the pad and pulling mixed sound.
//
// Frames: a "frame" is the number of RenderBackend_DrawScreen calls so far.
// An event scheduled for frame N is delivered by the first Backend_SystemTask
// call after the N-th present (frame 0: by the first call at all), events of
// one frame in the order in which they were scheduled. An event scheduled for
// a frame that has already passed is delivered by the next Backend_SystemTask.
//
// Everything here runs on the test's (the game's) thread; nothing sleeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backends/Rendering.h"

// The game's own entry point (its main), compiled into the headless library
// under this name so that a scenario test can boot the whole program.
int GameEntry(int argc, char **argv);

namespace headless
{

// Puts every family back to its initial state: frees all surfaces and glyph
// atlases, drops scheduled events, logs and records, releases all keys,
// removes the pad, closes the sound device and clears every scripted failure.
void Reset();

// ---------------------------------------------------------------------------
// Platform

// Backend_Init prints an error line and returns false.
void SetPlatformInitFails(bool fails);
// Backend_GetPaths reports `module_path` and `module_path` + "/data". The
// initial module path is the scratch directory.
void SetModulePath(const std::string &module_path);
// Backend_GetPaths returns false.
void SetGetPathsFails(bool fails);

// The virtual clock in milliseconds: Backend_GetTicks returns it and
// Backend_Delay advances it. Starts at 0.
unsigned long Clock();
void AdvanceClock(unsigned long ms);

// Presents so far (RenderBackend_DrawScreen calls since the last Reset).
unsigned long Frame();

// Keys are indices of the 75-key index (KeyIndex in KeyControl.h).
// Changes the keyboard state at once.
void SetKey(int index, bool down);
bool KeyDown(int index);

void ScheduleKey(unsigned long frame, int index, bool down);
// Down at `frame`, up again at `frame` + `frames_held`.
void ScheduleKeyPress(unsigned long frame, int index, unsigned long frames_held = 1);
// Calls the window-focus callback given to Backend_Init.
void ScheduleFocus(unsigned long frame, bool focused);
// Makes that Backend_SystemTask return false; later events stay queued.
void ScheduleQuit(unsigned long frame);
// Calls the drag-and-drop callback given to Backend_Init with `path`.
void ScheduleDrop(unsigned long frame, const std::string &path);
// Calls RenderBackend_HandleWindowResize, as a window size change does.
void ScheduleWindowResize(unsigned long frame, size_t width, size_t height);
// Calls RenderBackend_HandleRenderTargetLoss, as a render-target reset does.
void ScheduleRenderTargetReset(unsigned long frame);
// Replaces the pad's state (see SetPad) or removes the pad.
void SchedulePad(unsigned long frame, const std::vector<bool> &buttons, const std::vector<short> &axes);
void SchedulePadRemoval(unsigned long frame);

// Events not yet delivered.
size_t PendingEvents();

// Backend_SystemTask(false) waits for an event: when none is due it takes
// the earliest scheduled frame's events as if they were due now, advancing
// the clock by 20 ms for every frame between now and that frame; with no
// event scheduled at all it returns false, so that a test cannot hang.

struct MessageBoxRecord
{
	std::string title;
	std::string text;
	unsigned long frame; // presents before the box was shown
};
const std::vector<MessageBoxRecord> &MessageBoxes();

struct LogLine
{
	bool error;       // "ERROR: " line (else "INFO: ")
	std::string text; // without the prefix and the appended newline
};
// Every Backend_PrintError and Backend_PrintInfo line, message boxes and the
// headless back end's own complaints included.
const std::vector<LogLine> &LogLines();
// Whether lines are also written to standard output and standard error
// (default true).
void SetEcho(bool echo);

struct PlatformRecord
{
	int init_calls;
	int deinit_calls;
	bool initialised; // between a successful Backend_Init and Backend_Deinit
	int post_window_creation_calls;
	int hide_mouse_calls;
	int window_icon_calls;
	size_t window_icon_width;
	size_t window_icon_height;
	int cursor_calls;
	size_t cursor_width;
	size_t cursor_height;
	bool drag_and_drop_enabled;
	unsigned long system_task_calls;
	// Backend_SystemTask(false) calls that found nothing to wait for and
	// returned false.
	unsigned long exhausted_waits;
};
const PlatformRecord &Platform();

// ---------------------------------------------------------------------------
// Renderer

// RenderBackend_Init shows the fatal box "Fatal error (SDLTexture rendering
// backend)" and returns null.
void SetRendererInitFails(bool fails);
// RenderBackend_CreateSurface / RenderBackend_CreateGlyphAtlas return null.
void SetCreateSurfaceFails(bool fails);
void SetCreateGlyphAtlasFails(bool fails);

struct WindowRecord
{
	bool open; // between RenderBackend_Init and RenderBackend_Deinit
	int init_calls;
	int deinit_calls;
	std::string title;
	size_t width; // framebuffer size asked for
	size_t height;
	bool fullscreen;
	// The last RenderBackend_HandleWindowResize and how the framebuffer maps
	// into a window of that size.
	size_t window_width;
	size_t window_height;
	size_t scale;
	long long picture_x;
	long long picture_y;
	long long picture_width;
	long long picture_height;
	bool upscaled; // an upscaled, linearly filtered copy would be drawn
	size_t upscaled_width;
	size_t upscaled_height;
	// Surfaces still alive when RenderBackend_Deinit ran.
	size_t surfaces_alive_at_deinit;
};
const WindowRecord &Window();

struct Pixel
{
	unsigned char r, g, b, a;
};
inline bool operator==(const Pixel &x, const Pixel &y)
{
	return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
inline bool operator!=(const Pixel &x, const Pixel &y)
{
	return !(x == y);
}

// The framebuffer that RenderBackend_Init returned (null when none is open).
RenderBackend_Surface *Framebuffer();

// Surfaces made by RenderBackend_CreateSurface and not yet freed.
size_t LiveSurfaces();
size_t LiveGlyphAtlases();

// Any surface, the framebuffer included. False / empty / zero for a pointer
// that is not a live surface.
bool SurfaceSize(const RenderBackend_Surface *surface, size_t *width, size_t *height);
bool IsRenderTarget(const RenderBackend_Surface *surface);
bool IsLost(const RenderBackend_Surface *surface);
// RGBA, 4 bytes a pixel, rows from the top, no padding.
std::vector<unsigned char> SurfaceRGBA(const RenderBackend_Surface *surface);
Pixel SurfacePixel(const RenderBackend_Surface *surface, size_t x, size_t y);
// Puts pixels straight into a surface (RGBA, width x height, cropped).
bool SetSurfaceRGBA(RenderBackend_Surface *surface, const std::vector<unsigned char> &rgba, size_t width, size_t height);

// The framebuffer as presented: the live one, or after RenderBackend_Deinit
// the one it had at that moment. Present draws it without blending, so what
// the window shows is its RGB; alpha is what the drawing left there.
bool FramebufferSize(size_t *width, size_t *height);
std::vector<unsigned char> FramebufferRGB();
std::vector<unsigned char> FramebufferRGBA();
// Alpha set to 255: what the window shows.
Pixel FramebufferPixel(size_t x, size_t y);
// FNV-1a (64 bits) over the width, the height and the RGB bytes.
uint64_t FramebufferHash();
// PNG of the framebuffer's RGB (stb_image_write). False when there is no
// framebuffer or the file cannot be written.
bool WriteFramebufferPNG(const std::string &path);
// PNG of any surface with its alpha.
bool WriteSurfacePNG(const RenderBackend_Surface *surface, const std::string &path);

// Run at each RenderBackend_DrawScreen with the new frame number (1 for the
// first present), after the frame counter has moved on. An empty function
// removes the hook.
void SetPresentHook(std::function<void(unsigned long frame)> hook);

// RenderBackend_HandleRenderTargetLoss now.
void LoseRenderTargets();

enum class DrawKind
{
	Blit,
	Fill,
	Glyph
};

struct DrawOp
{
	DrawKind kind;
	unsigned long frame;                 // presents before the operation
	const RenderBackend_Surface *source; // blit: source surface; else null
	const RenderBackend_Surface *destination;
	// Blit: source rectangle as passed; fill: the rectangle as passed;
	// glyph: the atlas cell.
	RenderBackend_Rect rect;
	long long x; // blit and glyph: destination position as passed
	long long y;
	bool colour_key;                // blit only
	unsigned char red, green, blue; // fill and glyph colour
	// Destination pixels actually written after clipping (empty rectangle
	// when nothing was).
	RenderBackend_Rect written;
};
// Recorded blits, fills and glyphs, oldest first. Recording stops at the
// capacity (counting what it dropped) until the log is cleared.
const std::vector<DrawOp> &DrawLog();
void ClearDrawLog();
size_t DrawLogDropped();
void SetDrawLogCapacity(size_t capacity); // default 262144; 0 turns recording off

// Calls that no real renderer would survive (unknown or null surface,
// glyph without a prepared atlas ...). Each is also an error line.
const std::vector<std::string> &Misuses();

// ---------------------------------------------------------------------------
// Controller

// ControllerBackend_Init prints an error line and returns false.
void SetControllerInitFails(bool fails);
// The pad's reported lists: buttons (real buttons, then two per axis, then
// four per hat) and raw axis values. Reported only after a successful
// ControllerBackend_Init and before ControllerBackend_Deinit.
void SetPad(const std::vector<bool> &buttons, const std::vector<short> &axes);
// No pad: ControllerBackend_GetJoystickStatus returns false.
void RemovePad();

struct ControllerRecord
{
	int init_calls;
	int deinit_calls;
	bool initialised;
	unsigned long status_calls;
};
const ControllerRecord &Controller();

// ---------------------------------------------------------------------------
// Sound device

// SoftwareMixerBackend_Init records the failure (an error line) and returns 0.
void SetSoundDeviceFails(bool fails);
// SoftwareMixerBackend_Init opens the device but SoftwareMixerBackend_Start fails.
void SetSoundStartFails(bool fails);
// The rate that SoftwareMixerBackend_Init reports (default 48000).
void SetSoundRate(unsigned long rate);

// Mixes `frames` stereo frames at once through the stored mixing function
// and returns 2 x `frames` signed 16-bit samples, left and right. Empty when
// the device is not open and started.
std::vector<short> PullAudio(unsigned long frames);

// Mixing in step with the virtual clock, as a device thread would: whenever
// the clock has moved far enough for `chunk_frames` more frames at the
// device's rate, that chunk is mixed and appended to the captured samples.
// Off (0) by default.
void SetAutoMix(unsigned long chunk_frames);
const std::vector<short> &CapturedAudio();
void ClearCapturedAudio();

struct SoundRecord
{
	int init_calls;
	int start_calls;
	int deinit_calls;
	bool open;
	bool started;
	unsigned long rate; // reported by the last successful Init
	unsigned long long frames_mixed;
	unsigned long mixer_locks;
	unsigned long mixer_unlocks;
	unsigned long music_locks;
	unsigned long music_unlocks;
	long mixer_depth; // locks now held
	long music_depth;
	// Unlocks without a lock, and pulls that found a lock held before or
	// after mixing.
	unsigned long lock_faults;
};
const SoundRecord &Sound();
// Every lock released and none released without being taken.
bool SoundLocksPaired();

// ---------------------------------------------------------------------------
// Folders

// The build tree's scratch folder where tests may write.
std::string ScratchDirectory();
// The generated data directory of the build tree.
std::string DataDirectory();
// Copies the generated data directory to `module_path` + "/data".
bool CopyDataDirectory(const std::string &module_path);
// Makes a fresh, empty folder below the scratch folder (characters other
// than letters, digits, '-', '_' and '.' in `name` become '_'), optionally
// copies the data directory into it, and makes it the module path. Returns
// the folder's path, or an empty string on failure.
std::string MakeModuleFolder(const std::string &name, bool copy_data = true);

} // namespace headless
