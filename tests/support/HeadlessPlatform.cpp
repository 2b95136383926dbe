// Headless platform: a virtual clock, a scripted keyboard and a schedule of
// window events delivered at chosen frames.

#include "Headless.h"
#include "HeadlessInternal.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "backends/Platform.h"
#include "backends/Rendering.h"

namespace
{

enum class EventKind
{
	Key,
	Focus,
	Quit,
	Drop,
	WindowResize,
	RenderTargetReset,
	Pad,
	PadRemoval
};

// One struct serves every kind of event, and Deliver reads only the fields that its kind uses: key
// and flag for Key, flag for Focus, path for Drop, the sizes for WindowResize, the two lists for
// Pad.
struct Event
{
	EventKind kind;
	int key;
	bool flag; // key down, focus gained
	std::string path;
	size_t width;
	size_t height;
	std::vector<bool> buttons;
	std::vector<short> axes;
};

// A frame's virtual duration, for the inactive wait's clock.
constexpr unsigned long kFrameMilliseconds = 20;

// Everything this platform remembers sits in one object whose default values are the initial
// state, so a reset is a single assignment. A new field needs an initialiser here to be reset
// properly.
struct PlatformState
{
	bool init_fails = false;
	bool get_paths_fails = false;
	bool module_path_set = false;
	std::string module_path;
	unsigned long clock = 0;
	bool keys[BACKEND_KEYBOARD_KEYS] = {};
	void (*drop_callback)(const char *path) = nullptr;
	void (*focus_callback)(bool focused) = nullptr;
	// Ordered by frame; events of one frame keep the order of scheduling.
	std::multimap<unsigned long, Event> schedule;
	// The frame up to which inactive waits have already let time pass.
	unsigned long waited_until_frame = 0;
	std::vector<headless::MessageBoxRecord> message_boxes;
	std::vector<headless::LogLine> log;
	std::vector<std::string> misuses;
	bool echo = true;
	headless::PlatformRecord record = {};
};

PlatformState state;

// A multimap inserts an equal key after those already present, which is what keeps events of one
// frame in scheduling order.
void Schedule(unsigned long frame, Event event)
{
	state.schedule.emplace(frame, std::move(event));
}

// The plain members of Event have no initialisers, so they are zeroed here and each Schedule
// function then fills in just what its kind needs.
Event MakeEvent(EventKind kind)
{
	Event event;
	event.kind = kind;
	event.key = 0;
	event.flag = false;
	event.width = 0;
	event.height = 0;
	return event;
}

// Formats in two passes, first measuring and then writing. The measuring pass uses up its argument
// list, hence the copy. A formatting error and an empty result both give an empty string.
std::string FormatV(const char *format, va_list arguments)
{
	va_list copy;
	va_copy(copy, arguments);
	const int length = std::vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	if (length <= 0)
		return std::string();

	// One extra character leaves room for the terminator that vsnprintf writes: for "abc" the
	// length is 3, the buffer 4, and the resize below trims it back to 3.
	std::string text(static_cast<size_t>(length) + 1, '\0');
	std::vsnprintf(&text[0], text.size(), format, arguments);
	text.resize(static_cast<size_t>(length));
	return text;
}

// The line is recorded even when echo is off, so tests can silence the output and still inspect
// the log. The text is already formatted and is printed through %s, so a percent sign in it does
// no harm.
void WriteLine(bool error, const std::string &text)
{
	state.log.push_back({error, text});
	if (!state.echo)
		return;

	if (error)
	{
		std::fprintf(stderr, "ERROR: %s\n", text.c_str());
		std::fflush(stderr);
	}
	else
	{
		std::fprintf(stdout, "INFO: %s\n", text.c_str());
		std::fflush(stdout);
	}
}

// Handles one event; false for a quit request.
bool Deliver(Event &event)
{
	switch (event.kind)
	{
	case EventKind::Key:
		if (event.key >= 0 && event.key < BACKEND_KEYBOARD_KEYS)
			state.keys[event.key] = event.flag;
		break;

	case EventKind::Focus:
		if (state.focus_callback != nullptr)
			state.focus_callback(event.flag);
		break;

	case EventKind::Quit:
		// The caller has already taken this event off the schedule, so the quit is reported once
		// and the next call carries on with whatever follows it.
		return false;

	case EventKind::Drop:
		if (state.drop_callback != nullptr)
			state.drop_callback(event.path.c_str());
		break;

	case EventKind::WindowResize:
		RenderBackend_HandleWindowResize(event.width, event.height);
		break;

	case EventKind::RenderTargetReset:
		RenderBackend_HandleRenderTargetLoss();
		break;

	case EventKind::Pad:
		headless::SetPad(event.buttons, event.axes);
		break;

	case EventKind::PadRemoval:
		headless::RemovePad();
		break;
	}

	return true;
}

} // namespace

namespace headless_internal
{

// This also turns echo back on and forgets the callbacks, so a test that wants silence has to call
// SetEcho after Reset.
void ResetPlatform()
{
	state = PlatformState();
}

void Misuse(const std::string &what)
{
	state.misuses.push_back(what);
	WriteLine(true, "headless back end: " + what);
}

} // namespace headless_internal

// --- The platform family --------------------------------------------------

bool Backend_Init(void (*drag_and_drop_callback)(const char *path), void (*window_focus_callback)(bool focused))
{
	++state.record.init_calls;
	// The callbacks are stored before the scripted failure is checked, so even a refused start
	// replaces the earlier ones.
	state.drop_callback = drag_and_drop_callback;
	state.focus_callback = window_focus_callback;

	if (state.init_fails)
	{
		Backend_PrintError("Could not initialise the headless platform");
		return false;
	}

	state.record.initialised = true;
	return true;
}

void Backend_Deinit()
{
	++state.record.deinit_calls;
	state.record.initialised = false;
}

void Backend_PostWindowCreation()
{
	++state.record.post_window_creation_calls;
}

bool Backend_GetPaths(std::string *module_path, std::string *data_path)
{
	if (state.get_paths_fails)
		return false;

	// A separate flag tells "never set" from "set to an empty string"; only the former falls back
	// to the scratch folder.
	const std::string module = state.module_path_set ? state.module_path : headless::ScratchDirectory();
	*module_path = module;
	*data_path = module + "/data";
	return true;
}

void Backend_HideMouse()
{
	++state.record.hide_mouse_calls;
}

void Backend_SetWindowIcon(const unsigned char *, size_t width, size_t height)
{
	++state.record.window_icon_calls;
	state.record.window_icon_width = width;
	state.record.window_icon_height = height;
}

void Backend_SetCursor(const unsigned char *, size_t width, size_t height)
{
	++state.record.cursor_calls;
	state.record.cursor_width = width;
	state.record.cursor_height = height;
}

void Backend_EnableDragAndDrop()
{
	state.record.drag_and_drop_enabled = true;
}

bool Backend_SystemTask(bool active)
{
	++state.record.system_task_calls;

	const unsigned long frame = headless::Frame();
	// The last frame whose events this call delivers. It stays at the current frame unless the
	// inactive wait below moves it forward.
	unsigned long due = frame;

	if (!active && (state.schedule.empty() || state.schedule.begin()->first > frame))
	{
		// The event wait: nothing is due, so the next scheduled frame's
		// events arrive now, the time in between having passed.
		if (state.schedule.empty())
		{
			++state.record.exhausted_waits;
			return false;
		}

		// Time already waited for within this frame is not counted again.
		const unsigned long waited_from = state.waited_until_frame > frame ? state.waited_until_frame : frame;
		// With frame 10 current and events at 15 and 18, the first wait adds 5 x 20 = 100 ms. A
		// second wait starts counting from 15, even if no frame was presented in between, and adds
		// 3 x 20 = 60 ms.
		due = state.schedule.begin()->first;
		if (due > waited_from)
			headless::AdvanceClock((due - waited_from) * kFrameMilliseconds);
		state.waited_until_frame = due;
	}

	// Callbacks may schedule more events, so take them one at a time.
	while (!state.schedule.empty() && state.schedule.begin()->first <= due)
	{
		// The event is moved out and erased before delivery because a callback may change the
		// schedule, which would make a held reference or iterator risky. Anything a callback
		// schedules for a frame up to `due` is delivered by this same loop.
		Event event = std::move(state.schedule.begin()->second);
		state.schedule.erase(state.schedule.begin());
		if (!Deliver(event))
			return false;
	}

	return true;
}

// The caller's array must have room for BACKEND_KEYBOARD_KEYS entries.
void Backend_GetKeyboardState(bool *keyboard_state)
{
	for (int i = 0; i < BACKEND_KEYBOARD_KEYS; ++i)
		keyboard_state[i] = state.keys[i];
}

void Backend_ShowMessageBox(const char *title, const char *message)
{
	// A std::string must not be built from a null pointer, so null becomes empty text.
	const std::string title_text = title != nullptr ? title : "";
	const std::string message_text = message != nullptr ? message : "";
	// The newline in this format stays in the recorded line, so a test comparing log text has to
	// expect it.
	Backend_PrintInfo("ShowMessageBox - '%s' - '%s'\n", title_text.c_str(), message_text.c_str());
	state.message_boxes.push_back({title_text, message_text, headless::Frame()});
}

void Backend_PrintError(const char *format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	const std::string text = FormatV(format, arguments);
	va_end(arguments);
	WriteLine(true, text);
}

void Backend_PrintInfo(const char *format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	const std::string text = FormatV(format, arguments);
	va_end(arguments);
	WriteLine(false, text);
}

unsigned long Backend_GetTicks()
{
	return state.clock;
}

// No real time passes, but the sound device is told about the new time through AdvanceClock.
void Backend_Delay(unsigned int ms)
{
	headless::AdvanceClock(ms);
}

// --- Control ------------------------------------------------------------------

namespace headless
{

void SetPlatformInitFails(bool fails)
{
	state.init_fails = fails;
}

void SetModulePath(const std::string &module_path)
{
	state.module_path = module_path;
	state.module_path_set = true;
}

void SetGetPathsFails(bool fails)
{
	state.get_paths_fails = fails;
}

unsigned long Clock()
{
	return state.clock;
}

// Delays and inactive waits both come through here, so the sound device hears of every step. The
// clock is moved first, so code run by the notification already reads the new time; what is passed
// on is the absolute time, not the step.
void AdvanceClock(unsigned long ms)
{
	state.clock += ms;
	headless_internal::ClockAdvanced(state.clock);
}

void SetKey(int index, bool down)
{
	if (index < 0 || index >= BACKEND_KEYBOARD_KEYS)
	{
		headless_internal::Misuse("SetKey: key index " + std::to_string(index) + " outside 0..74");
		return;
	}
	state.keys[index] = down;
}

// An index out of range reads as not pressed and, unlike in SetKey, is not recorded as a misuse.
bool KeyDown(int index)
{
	return index >= 0 && index < BACKEND_KEYBOARD_KEYS && state.keys[index];
}

void ScheduleKey(unsigned long frame, int index, bool down)
{
	// Checked now rather than at delivery, so the misuse is recorded at the call that caused it
	// and nothing is queued.
	if (index < 0 || index >= BACKEND_KEYBOARD_KEYS)
	{
		headless_internal::Misuse("ScheduleKey: key index " + std::to_string(index) + " outside 0..74");
		return;
	}
	Event event = MakeEvent(EventKind::Key);
	event.key = index;
	event.flag = down;
	Schedule(frame, std::move(event));
}

// For frame 5 held for 1 frame, the key goes down at 5 and up at 6. Holding for 0 frames puts both
// events in one frame, so a single Backend_SystemTask delivers them together and the keyboard
// state read afterwards shows the key up.
void ScheduleKeyPress(unsigned long frame, int index, unsigned long frames_held)
{
	ScheduleKey(frame, index, true);
	ScheduleKey(frame + frames_held, index, false);
}

void ScheduleFocus(unsigned long frame, bool focused)
{
	Event event = MakeEvent(EventKind::Focus);
	event.flag = focused;
	Schedule(frame, std::move(event));
}

void ScheduleQuit(unsigned long frame)
{
	Schedule(frame, MakeEvent(EventKind::Quit));
}

void ScheduleDrop(unsigned long frame, const std::string &path)
{
	Event event = MakeEvent(EventKind::Drop);
	event.path = path;
	Schedule(frame, std::move(event));
}

void ScheduleWindowResize(unsigned long frame, size_t width, size_t height)
{
	Event event = MakeEvent(EventKind::WindowResize);
	event.width = width;
	event.height = height;
	Schedule(frame, std::move(event));
}

void ScheduleRenderTargetReset(unsigned long frame)
{
	Schedule(frame, MakeEvent(EventKind::RenderTargetReset));
}

void SchedulePad(unsigned long frame, const std::vector<bool> &buttons, const std::vector<short> &axes)
{
	// The event keeps its own copies of the lists, so the caller may change or destroy its vectors
	// before the frame comes.
	Event event = MakeEvent(EventKind::Pad);
	event.buttons = buttons;
	event.axes = axes;
	Schedule(frame, std::move(event));
}

void SchedulePadRemoval(unsigned long frame)
{
	Schedule(frame, MakeEvent(EventKind::PadRemoval));
}

size_t PendingEvents()
{
	return state.schedule.size();
}

// This refers to the live list: it grows with later boxes and is emptied by Reset, so copy
// whatever must outlast that.
const std::vector<MessageBoxRecord> &MessageBoxes()
{
	return state.message_boxes;
}

const std::vector<LogLine> &LogLines()
{
	return state.log;
}

void SetEcho(bool echo)
{
	state.echo = echo;
}

const PlatformRecord &Platform()
{
	return state.record;
}

const std::vector<std::string> &Misuses()
{
	return state.misuses;
}

void Reset()
{
	// The renderer first: freeing surfaces must not log into a fresh state.
	headless_internal::ResetRenderer();
	headless_internal::ResetController();
	headless_internal::ResetSound();
	// Last, because this discards the log and misuse list that the other resets could still write
	// to. The clock returns to 0 here without a ClockAdvanced call.
	headless_internal::ResetPlatform();
}

} // namespace headless
