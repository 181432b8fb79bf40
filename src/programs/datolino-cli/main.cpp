/*
 * Hands the arguments after the program name and the standard streams to RunCli; its status is the
 * exit code.
 */
#include <iostream>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    datolino::cli::Io io{std::cin, std::cout, std::cerr};
    const int status = datolino::cli::RunCli(args, io);
    std::cout.flush();
    return status;
}
