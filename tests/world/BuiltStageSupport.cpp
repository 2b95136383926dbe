/*
 * Brings the game's loaders and drawing layer up on a module folder named after the running test,
 * and takes them down again. StartBuiltData has to run first, because it sets the gDataPath that
 * BuiltDataFile reads through. The picture and division helpers keep no state of their own, so
 * tests can check loaded surfaces and positions against them.
 */
#include "BuiltStageSupport.h"

#include <algorithm>

#include <stb_image.h>

#include "CoreTestSupport.h"
#include "Back.h"
#include "Draw.h"
#include "Frame.h"
#include "GenericLoad.h"
#include "Headless.h"
#include "Main.h"
#include "Map.h"
#include "NpcTbl.h"
#include "TextScr.h"
#include "backends/Platform.h"

namespace stagetest
{

void StartBuiltData(bool *started)
{
	*started = false;
	headless::Reset();
	headless::SetEcho(false);
	// Parameterised tests carry a '/' in their names.
	std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
	std::replace(name.begin(), name.end(), '/', '_');
	const std::string module = headless::MakeModuleFolder("built_stage_" + name);
	ASSERT_FALSE(module.empty());
	gModulePath = module;
	gDataPath = module + "/data";
	ASSERT_TRUE(Backend_Init(DragAndDropCallback, WindowFocusCallback));
	bActive = true;
	grcGame = RECT{0, 0, 320, 240};
	ASSERT_TRUE(StartDirectDraw("built stage", 320, 240, 0));
	*started = true;
	// A failed assertion from here on returns with started already true, so StopBuiltData still
	// ends the drawing layer.
	ASSERT_TRUE(InitTextScript2());
	ASSERT_TRUE(LoadGenericData());
	ASSERT_TRUE(InitMapData2());
	// The stages' entity files place NPCs, which need the table.
	ASSERT_TRUE(LoadNpcTable((gDataPath + "/npc.tbl").c_str()));
}

void StopBuiltData(bool started)
{
	ReleaseNpcTable();
	EndMapData();
	EndTextScript();
	if (started)
		EndDirectDraw();
}

Bytes BuiltDataFile(const std::string &name)
{
	return coretest::ReadFile(gDataPath + "/" + name);
}

void DrawStageLayers(int *fx, int *fy)
{
	GetFramePosition(fx, fy);
	CortBox(&grcFull, 0x000000);
	PutBack(*fx, *fy);
	PutStage_Back(*fx, *fy);
	PutStage_Front(*fx, *fy);
}

bool Image::Decode(const Bytes &file)
{
	int channels;
	unsigned char *pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
	if (pixels == nullptr)
		return false;
	rgb.assign(pixels, pixels + static_cast<size_t>(width) * height * 3);
	stbi_image_free(pixels);
	return true;
}

bool Image::Opaque(int x, int y, const unsigned char **pixel) const
{
	if (x < 0 || y < 0 || x >= width || y >= height)
		return false;
	*pixel = &rgb[(static_cast<size_t>(y) * width + x) * 3];
	// The pixel pointer is set for black pixels too; only a position outside the picture leaves it
	// untouched.
	return (*pixel)[0] != 0 || (*pixel)[1] != 0 || (*pixel)[2] != 0;
}

int FloorDiv(int a, int b)
{
	// Plain division would round -1 / 0x2000 to 0; here it is -((1 + 0x1FFF) / 0x2000) = -1, and
	// -0x2000 gives -1 as well.
	return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace stagetest
