// Linked into every test program. The one isolated-run started (BRISKO_TEST_PROCESS names
// it) says which process sent it an end signal that ends it, and then ends by that signal as
// it would have: a signal nobody asked for names its sender. Copies of a test program that it
// starts itself are left as they are, and so is a signal whose action is no longer the default
// one when the program starts.
#include "tests/support/signalsender.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

namespace {

char g_name[64] = "test";

void tellAndEnd(int number, siginfo_t* info, void*) {
    testsupport::tellSender(g_name, number, *info);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    ::raise(number); // blocked here: once the handler returns, it ends the program
}

struct UnaskedSignals {
    UnaskedSignals() {
        const char* process = std::getenv("BRISKO_TEST_PROCESS");
        if (!process || std::atol(process) != long(::getpid()))
            return;
        const char* name = program_invocation_short_name;
        std::strncpy(g_name, name ? name : "test", sizeof g_name - 1);
        for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
            struct sigaction before {};
            if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_sigaction = tellAndEnd;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            ::sigaction(number, &action, nullptr);
        }
    }
} g_unaskedSignals;

} // namespace
