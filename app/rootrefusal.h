#pragma once
// The end of a start by root in another user's session (platform/rootsession.h), which has
// said why on standard error already.
namespace platform {
struct Refusal;
}

namespace startup {

// Shows `refusal` in a box where there is a display, and returns the status the program
// ends with (1). The box is shown by a child that runs as the session's user: the toolkit
// reads that user's files (the display's authority, fonts, settings) and writes its caches
// there, which nothing of root's may do. That user is the one who logged in to the session
// (/proc/self/loginuid), and only where the refusal names that user: where none logged in,
// or the places are another's, standard error says it alone. The child keeps nothing of
// root's process. Before the application object exists.
int endRefusedRootStart(const platform::Refusal& refusal, int argc, char** argv);

} // namespace startup
