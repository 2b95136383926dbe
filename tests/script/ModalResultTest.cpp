// The interpreter's results and the modal loops' results, each way.
#include <gtest/gtest.h>

#include "Common.h"
#include "TextScr.h"

namespace
{

TEST(ModalResults, CommandResultsAsTheStepReturnsThem)
{
	const struct
	{
		TextScriptCommandResult command;
		int modal;
	} cases[] = {
		{TSC_GO_ON, MODAL_CONTINUE},
		{TSC_END_STEP, MODAL_CONTINUE},
		{TSC_QUIT, MODAL_QUIT},
		{TSC_RESTART, MODAL_RESTART},
	};
	for (const auto &c : cases)
		EXPECT_EQ(ToModalResult(c.command), c.modal) << c.command;
}

TEST(ModalResults, OnlyQuitAndRestartEndTheCommandsEvent)
{
	const struct
	{
		int modal;
		bool ends;
		TextScriptCommandResult command; // when it ends
	} cases[] = {
		{MODAL_QUIT, true, TSC_QUIT},
		{MODAL_RESTART, true, TSC_RESTART},
		{MODAL_CONTINUE, false, TSC_GO_ON},
		{-1, false, TSC_GO_ON},
		{3, false, TSC_GO_ON},
	};
	for (const auto &c : cases)
	{
		TextScriptCommandResult out = TSC_GO_ON;
		EXPECT_EQ(ModalEndsCommand(c.modal, &out), c.ends) << c.modal;
		EXPECT_EQ(out, c.command) << c.modal; // left alone when it does not end
	}
}

} // namespace
