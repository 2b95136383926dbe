// The credits' fixture: the screens' drawing layer with the three credit
// surfaces made as at start-up, the credit state cleared, and helpers that
// write a credit script of the test's own and run the credits' frame steps.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Credit.h"
#include "Draw.h"
#include "Flags.h"
#include "Game.h"
#include "Main.h"
#include "Melcora.h"
#include "ScreensSupport.h"
#include "Stage.h"

namespace credittest
{

// Scrambled as the script tool writes it: every byte but the middle one
// carries the middle byte's value on top.
inline std::vector<unsigned char> Scrambled(const std::string &text)
{
	std::vector<unsigned char> bytes(text.begin(), text.end());
	if (bytes.empty())
		return bytes;
	const size_t middle = bytes.size() / 2;
	for (size_t i = 0; i < bytes.size(); ++i)
		if (i != middle)
			bytes[i] = static_cast<unsigned char>(bytes[i] + bytes[middle]);
	return bytes;
}

inline bool WriteBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
	FILE *fp = fopen(path.c_str(), "wb");
	if (fp == nullptr)
		return false;
	const bool ok = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
	return fclose(fp) == 0 && ok;
}

inline bool CopyBytes(const std::string &from, const std::string &to)
{
	std::ifstream in(from, std::ios::binary);
	if (!in)
		return false;
	const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	return WriteBytes(to, bytes);
}

class CreditTest : public screenstest::ScreenTest
{
protected:
	void SetUp() override
	{
		ScreenTest::SetUp();
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_CREDIT_TEXT, false, true));
		ASSERT_TRUE(MakeSurface_Resource("CREDIT01", SURF_CREDIT_PICTURE));
		ASSERT_TRUE(MakeSurface_Generic(320, 240, SURF_CREDIT_CAST, false, false));
		InitFlags();
		InitCreditScript();
		generated_data = gDataPath;
	}

	void TearDown() override
	{
		ReleaseCreditScript();
		EndMelcora();
		gDataPath = generated_data;
		ScreenTest::TearDown();
	}

	// Makes `text` the data folder's "Credit.tsc" (scrambled), next to a copy
	// of the generated cast sheet, and reads from that folder from now on.
	void UseScript(const std::string &text)
	{
		const std::string data = folder + "/data";
		std::error_code error;
		std::filesystem::create_directories(data, error);
		ASSERT_FALSE(error) << data;
		ASSERT_TRUE(WriteBytes(data + "/Credit.tsc", Scrambled(text)));
		ASSERT_TRUE(CopyBytes(generated_data + "/casts.qbm", data + "/casts.qbm"));
		gDataPath = data;
	}

	// The credits' steps of one action frame, in the action mode's order.
	static void Step(int frames = 1)
	{
		for (int i = 0; i < frames; ++i)
		{
			ActionCredit();
			ActionIllust();
			ActionStripper();
		}
	}

	std::string generated_data;
};

} // namespace credittest
