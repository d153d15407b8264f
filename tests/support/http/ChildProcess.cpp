/*
 * Runs helper programs through posix_spawn and gathers their output in a file. RunProgram empties
 * the file, starts the program with SpawnProgram, waits for it and puts the file's text into the
 * exception when it fails. A direct caller of SpawnProgram gets the pid and has to wait for the
 * child itself.
 */
#include "support/http/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace standin {

std::string FindProgram(const std::string& name) {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("PATH")) {
        std::istringstream list(path);
        std::string folder;
        while (std::getline(list, folder, ':'))
            folders.push_back(folder);
    }
    folders.insert(folders.end(), {"/usr/sbin", "/usr/bin", "/sbin"});
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + name;
        // An empty PATH entry is skipped, so the current folder is not searched for it.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error(name + " is not installed (see scripts/packages.txt)");
}

pid_t SpawnProgram(std::vector<std::string> arguments, const std::string& outputFile, bool ownProcessGroup) {
    arguments[0] = FindProgram(arguments[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order added: standard output must already be the file when standard
    // error is duplicated from it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child's own pid the group id.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    std::vector<char*> argv;
    // argv points into the strings of arguments, which must stay unchanged until the spawn.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not report through errno.
    if (result != 0)
        throw std::runtime_error("cannot run " + arguments[0]);
    return pid;
}

void RunProgram(const std::vector<std::string>& arguments, const std::string& outputFile) {
    // SpawnProgram appends, so older output would otherwise end up in the error text.
    std::ofstream(outputFile, std::ios::trunc).close();
    const pid_t pid = SpawnProgram(arguments, outputFile, false);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed: " + ReadTextFile(outputFile));
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace standin
