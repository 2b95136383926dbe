// The GLFW 3 controller's pure parts: which pads are used, and the status
// list built from GLFW's buttons, axes and hats.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "backends/glfw3/ControllerInternal.h"

namespace
{

struct PadRow
{
	const char *name;
	std::vector<unsigned char> buttons;
	std::vector<float> axes;
	std::vector<unsigned char> hats;
	std::vector<float> neutrals;
	// One character per status entry: buttons, then "-+" per axis, then
	// up/right/down/left per hat.
	const char *status;
	std::vector<short> axis_values;
};

std::string StatusString(const std::vector<bool> &status)
{
	std::string text;
	for (bool entry : status)
		text += entry ? '1' : '0';
	return text;
}

} // namespace

TEST(Glfw3PadStatusTest, Table)
{
	// Each status string is written in its groups (buttons, axes, hats); the
	// formatter would put every group on a line of its own.
	// clang-format off
	const PadRow rows[] = {
		{"12 buttons, 4 axes and 1 hat give 24 entries",
			{1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, {0.0f, -1.0f, 1.0f, 0.0f}, {GLFW_HAT_CENTERED}, {0.0f, 0.0f, 0.0f, 0.0f},
			"100100000001" "00" "10" "01" "00" "0000",
			{0, -32767, 32767, 0}},
		{"axis resting at 0.1: pushed only beyond 0.1 -/+ 10000/32767",
			{0, 0, 0, 0, 0, 0}, {-0.2f, -0.21f}, {}, {0.1f, 0.1f},
			"000000" "00" "10",
			{-6553, -6881}},
		{"axis resting at 0.1, positive side",
			{0, 0, 0, 0, 0, 0}, {0.4f, 0.41f}, {}, {0.1f, 0.1f},
			"000000" "00" "01",
			{13106, 13434}},
		{"exactly at the threshold is not pushed",
			{0, 0, 0, 0, 0, 0}, {CONTROLLER_GLFW3_AXIS_THRESHOLD, -CONTROLLER_GLFW3_AXIS_THRESHOLD}, {}, {0.0f, 0.0f},
			"000000" "00" "00",
			{10000, -10000}},
		{"diagonal hats set two entries each, in up/right/down/left order",
			{0, 0, 0, 0, 0, 0}, {0.0f, 0.0f}, {GLFW_HAT_RIGHT_UP, GLFW_HAT_LEFT_DOWN, GLFW_HAT_LEFT}, {0.0f, 0.0f},
			"000000" "00" "00" "1100" "0011" "0001",
			{0, 0}},
		{"axes read without a rest value rest at 0; values truncate toward zero",
			{1, 1, 1, 1, 1, 1}, {0.5f, -0.5f, 0.9f}, {}, {0.5f},
			"111111" "00" "10" "01",
			{16383, -16383, 29490}},
	}; // clang-format on


	for (const PadRow &row : rows)
	{
		SCOPED_TRACE(row.name);
		const int button_count = (int)row.buttons.size();
		const int axis_count = (int)row.axes.size();
		const int hat_count = (int)row.hats.size();

		const unsigned int length = ControllerBackend_GLFW3_StatusLength(button_count, axis_count, hat_count);
		ASSERT_EQ(length, std::string(row.status).size());

		// One spare entry each, to catch writes past the end.
		bool *status = new bool[length + 1];
		std::vector<short> axis_values(axis_count + 1, 0x5A5A);
		for (unsigned int i = 0; i <= length; ++i)
			status[i] = true;

		ControllerBackend_GLFW3_BuildStatus(
			row.buttons.data(), button_count,
			row.axes.data(), axis_count,
			row.hats.data(), hat_count,
			row.neutrals.data(), (int)row.neutrals.size(),
			status, axis_values.data());

		std::vector<bool> reported(status, status + length);
		EXPECT_EQ(StatusString(reported), row.status);
		EXPECT_TRUE(status[length]);
		delete[] status;

		EXPECT_EQ(std::vector<short>(axis_values.begin(), axis_values.begin() + axis_count), row.axis_values);
		EXPECT_EQ(axis_values[axis_count], 0x5A5A);
	}
}

TEST(Glfw3PadStatusTest, OnlyPadsWithTwoAxesSixButtonsAndAMappingAreUsed)
{
	struct Row
	{
		int axes, buttons;
		bool mapping, suitable;
	};
	const Row rows[] = {
		{2, 6, true, true},
		{4, 12, true, true},
		{1, 6, true, false},
		{2, 5, true, false},
		{2, 6, false, false},
		{0, 0, true, false},
	};

	for (const Row &row : rows)
		EXPECT_EQ(ControllerBackend_GLFW3_IsSuitable(row.axes, row.buttons, row.mapping), row.suitable)
			<< row.axes << " axes, " << row.buttons << " buttons, mapping " << row.mapping;
}
