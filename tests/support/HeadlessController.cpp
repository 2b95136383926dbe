// Headless game pad: reports the button and axis lists that the test set.

#include "Headless.h"
#include "HeadlessInternal.h"

#include <memory>
#include <vector>

#include "backends/Controller.h"
#include "backends/Platform.h"

namespace
{

struct ControllerState
{
	bool init_fails = false;
	bool pad_present = false;
	std::vector<bool> buttons;
	std::vector<short> axes;
	// The lists handed to the game, valid until the next status call.
	std::unique_ptr<bool[]> button_buffer;
	std::unique_ptr<short[]> axis_buffer;
	headless::ControllerRecord record = {};
};

ControllerState state;

} // namespace

namespace headless_internal
{

void ResetController()
{
	state = ControllerState();
}

} // namespace headless_internal

bool ControllerBackend_Init()
{
	++state.record.init_calls;
	if (state.init_fails)
	{
		Backend_PrintError("Couldn't initialise joystick SDL subsystem: %s", "headless pad refused by the test");
		return false;
	}
	state.record.initialised = true;
	return true;
}

void ControllerBackend_Deinit()
{
	++state.record.deinit_calls;
	state.record.initialised = false;
}

bool ControllerBackend_GetJoystickStatus(bool **buttons, unsigned int *button_count, short **axes, unsigned int *axis_count)
{
	++state.record.status_calls;
	if (!state.record.initialised || !state.pad_present)
		return false;

	// At least one element each, so that the game never gets a null list.
	state.button_buffer.reset(new bool[state.buttons.size() + 1]);
	state.axis_buffer.reset(new short[state.axes.size() + 1]);
	for (size_t i = 0; i < state.buttons.size(); ++i)
		state.button_buffer[i] = state.buttons[i];
	for (size_t i = 0; i < state.axes.size(); ++i)
		state.axis_buffer[i] = state.axes[i];

	*buttons = state.button_buffer.get();
	*button_count = static_cast<unsigned int>(state.buttons.size());
	*axes = state.axis_buffer.get();
	*axis_count = static_cast<unsigned int>(state.axes.size());
	return true;
}

namespace headless
{

void SetControllerInitFails(bool fails)
{
	state.init_fails = fails;
}

void SetPad(const std::vector<bool> &buttons, const std::vector<short> &axes)
{
	state.pad_present = true;
	state.buttons = buttons;
	state.axes = axes;
}

void RemovePad()
{
	state.pad_present = false;
	state.buttons.clear();
	state.axes.clear();
}

const ControllerRecord &Controller()
{
	return state.record;
}

} // namespace headless
