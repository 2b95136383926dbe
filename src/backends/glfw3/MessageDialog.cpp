// GLFW has no message box of its own, so a desktop dialog program shows it:
// zenity where it is installed, else xmessage. The caller waits until the
// dialog is closed, as it waits for an SDL message box.

#include "MessageDialog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace
{

bool HasDisplay()
{
	const char *x11 = getenv("DISPLAY");
	const char *wayland = getenv("WAYLAND_DISPLAY");
	return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

// Runs the program and waits for it. False when it could not be started.
bool RunDialog(std::vector<std::string> arguments)
{
	std::vector<char *> argv;
	for (std::string &argument : arguments)
		argv.push_back(&argument[0]);
	argv.push_back(nullptr);

	// The texts are UTF-8 whatever the user's locale: the dialog reads them so.
	std::vector<std::string> variables;
	for (char **variable = environ; *variable != nullptr; ++variable)
		if (strncmp(*variable, "LC_ALL=", 7) != 0)
			variables.push_back(*variable);
	variables.push_back("LC_ALL=C.UTF-8");
	std::vector<char *> envp;
	for (std::string &variable : variables)
		envp.push_back(&variable[0]);
	envp.push_back(nullptr);

	pid_t pid;
	if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
		return false;

	int status = 0;
	while (waitpid(pid, &status, 0) < 0)
	{
		if (errno != EINTR)
			return false;
	}

	// 127: the shell's "not found", which some C libraries give for a
	// program that could not be executed.
	return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

} // namespace

bool Backend_GLFW3_ShowDialog(const char *title, const char *message, std::string *why)
{
	if (!HasDisplay())
	{
		*why = "no display to show it on";
		return false;
	}

	const std::string title_text = title != nullptr ? title : "";
	const std::string message_text = message != nullptr ? message : "";

	if (RunDialog({"zenity", "--error", "--title", title_text, "--text", message_text}))
		return true;

	if (RunDialog({"xmessage", "-center", "-title", title_text, "-buttons", "OK:0", "-default", "OK", "-xrm", "*international: true", message_text}))
		return true;

	*why = "neither zenity nor xmessage could be started";
	return false;
}
