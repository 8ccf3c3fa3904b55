// Program start: the command line, read before the toolkit starts.
#pragma once

namespace platform {

// What the command line asks for.
enum class CommandLineVerdict {
    Play,          // nothing but the toolkit's options: start the game
    Help,          // -h, --help
    Version,       // -v, --version
    UnknownOption, // an option the program does not know
    MissingValue,  // a toolkit option that takes a value, last on the line
    ExtraArgument, // anything else: the game takes no files or words
};

struct CommandLine {
    CommandLineVerdict verdict = CommandLineVerdict::Play;
    const char *argument = nullptr; // the one that decided, but for Play
    // The values of the toolkit's -platform and -display, the first of each,
    // or null: the player's choice of platform and display.
    const char *platform = nullptr;
    const char *display = nullptr;
    // Whether the player named a style (-style STYLE or -style=STYLE).
    bool style = false;
};

// Reads the arguments without changing them. The toolkit's options that
// still apply to the game are taken with their values, written with one
// dash or two, as Qt reads them itself later; the first -h/--help,
// -v/--version or wrong argument decides.
CommandLine readCommandLine(int argc, char **argv);

// Whether the messages are Russian: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty starts with "ru".
bool speaksRussian();

// Call first thing in main(), with what readCommandLine() read. Prints the
// help or the version on stdout and returns 0, or one line on stderr that
// names a wrong argument and returns 2, in Russian or English
// (speaksRussian()); returns -1 when the game is to start. Reads the
// environment, nothing else.
int answerCommandLine(const CommandLine &line);

} // namespace platform
