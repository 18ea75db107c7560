/*
 * Turns the command line into options for the application and returns what its run returns; a help
 * request is answered before a parse error, exiting 0 rather than 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tavrill::CommandLineResult parsed = tavrill::ParseCommandLine(args);
    if (parsed.help) {
        std::printf("%s\n", tavrill::UsageLine());
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s; %s\n", parsed.error.c_str(), tavrill::UsageLine());
        return 2;
    }
    tavrill::Application app(parsed.options);
    return app.Run();
}
