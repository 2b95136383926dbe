#include "Main.h"

#include <cstring>
#include <string>

#include "Bitmap.h"
#include "Config.h"
#include "Draw.h"
#include "Game.h"
#include "Generic.h"
#include "GenericLoad.h"
#include "HeapWarmup.h"
#include "Input.h"
#include "Melcora.h"
#include "MyChar.h"
#include "Resource.h"
#include "Sound.h"
#include "Triangle.h"
#include "backends/Platform.h"

std::string gModulePath;
std::string gDataPath;

bool bFPS;
bool bActive = true;
bool gbUseJoystick;

namespace
{

const char *const kWindowTitle = "Quendrel ~ Vashtimo Lunedra";

} // namespace

std::string ModulePathFromProgramPath(const char *program_path)
{
	const std::string path = program_path != nullptr ? program_path : "";
	const size_t separator = path.find_last_of("/\\");

	// Without a separator (or with only a leading one) the module directory is
	// the current one, not the root.
	if (separator == std::string::npos || separator == 0)
		return ".";

	return path.substr(0, separator);
}

void DragAndDropCallback(const char *path)
{
	// Loading a profile in the middle of a frame, a modal screen or start-up
	// would meet half-built state: the game loads it between frames.
	QueueDroppedProfile(path);
}

void ActiveWindow()
{
	if (!bActive)
	{
		bActive = true;
		StopMelcoraMusic();
		PlayMelcoraMusic();
		ResetNoise();
	}

	PlaySoundObject(7, SOUND_PLAY_LOOPED);
}

void InactiveWindow()
{
	if (bActive)
	{
		bActive = false;
		StopMelcoraMusic();
		SleepNoise();
	}

	PlaySoundObject(7, SOUND_STOP);
}

void WindowFocusCallback(bool focused)
{
	if (focused)
		ActiveWindow();
	else
		InactiveWindow();
}

namespace
{
struct DisplayMode
{
	int width;
	int height;
	int kind;
	bool hide_mouse;
};

// The heap warmed for the textures made before the title screen, the generic
// sheets' and the opening stage's, at magnification 1 (4 bytes a pixel: it
// grows with the magnification's square).
constexpr size_t kWarmupBytes = 4u << 20;

// Modes 0, 3 and 4 are full screen; a mode outside 0..4 takes mode 0's row.
DisplayMode DisplayModeFor(long long display_mode)
{
	switch (display_mode)
	{
	case 1:
		return {320, 240, 0, false};
	case 2:
		return {640, 480, 1, false};
	default:
		return {640, 480, 2, true};
	}
}

// An embedded image handed to the platform for the window icon or cursor;
// skipped silently when missing or undecodable.
void SetEmbeddedImage(const char *name, const char *type, unsigned int bytes_per_pixel, void (*set)(const unsigned char *, size_t, size_t))
{
	size_t size;
	const unsigned char *data = FindResource(name, type, &size);
	if (data == nullptr)
		return;

	size_t width, height;
	unsigned char *pixels = DecodeBitmap(data, size, &width, &height, bytes_per_pixel);
	if (pixels == nullptr)
		return;

	set(pixels, width, height);
	FreeBitmap(pixels);
}
} // namespace

int main(int argc, char **argv)
{
	(void)argc;

	if (!Backend_Init(DragAndDropCallback, WindowFocusCallback))
		return 1;

	if (!Backend_GetPaths(&gModulePath, &gDataPath))
	{
		gModulePath = ModulePathFromProgramPath(argv[0]);
		gDataPath = gModulePath + "/data";
	}

	// The generic sheets decode, and the sound effects' waves are mixed, while
	// the window opens and the sound starts.
	StartGenericSheetPrefetch();
	StartGenericSoundPrefetch();

	CONFIGDATA conf;
	if (!LoadConfigData(&conf))
		DefaultConfigData(&conf);

	AssignKeys(&conf);

	const DisplayMode display = DisplayModeFor(conf.display_mode);
	const size_t mag = static_cast<size_t>(display.width / 320);
	HeapWarmup warmup(kWarmupBytes * mag * mag);

	if (!StartDirectDraw(kWindowTitle, display.width, display.height, display.kind))
	{
		Backend_Deinit();
		return 1;
	}

	if (display.hide_mouse)
		Backend_HideMouse();

	SetEmbeddedImage("ICON_MINI", "ICON", 3, Backend_SetWindowIcon);
	SetEmbeddedImage("CURSOR_NORMAL", "CURSOR", 4, Backend_SetCursor);

	bFPS = IsKeyFile("fps");

	// The loading picture, shown once while the rest starts.
	static const RECT rcLoading = {0, 0, 64, 8};
	static const RECT rcFull = {0, 0, 320, 240};
	MakeSurface_File("Loading", SURF_LOADING);
	CortBox(&rcFull, 0x000000);
	PutBitmap3(&rcFull, 128, 116, &rcLoading, SURF_LOADING);
	if (!Flip_SystemTask())
	{
		Backend_Deinit();
		return 0;
	}

	// The generic sheets' textures are made next, from the warmed heap.
	warmup.Finish();

	InitDirectSound();

	if (conf.pad_enabled && InitDirectInput())
	{
		ResetJoystickStatus();
		gbUseJoystick = true;
	}

	InitTextObject(conf.font_name);
	InitTriangleTable();

	// A game that ended on a fatal error (its box shown) exits with 1.
	const bool played = Game();

	EndTextObject();
	EndDirectSound();
	EndDirectDraw();
	Backend_Deinit();
	return played ? 0 : 1;
}
