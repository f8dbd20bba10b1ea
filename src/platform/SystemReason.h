// The operating system's reason for a failure (an errno value) as German text.
#pragma once

#include <string>

// The UI is German whatever locale the process runs in. The text comes from the C
// library's German message catalog when one is installed, else from our own table of
// the common errors, else it is "Systemfehler N" with the English text. Thread-safe.
std::string SystemReason(int error);
