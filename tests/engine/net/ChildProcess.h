#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

// A program started by a test, with stdin and stdout piped. Lines are awaited with a generous
// deadline that only turns a hang into a failure; nothing waits on a fixed delay.
class ChildProcess {
public:
    // With mergeStderr, its stderr (where the relay logs) comes through the same pipe.
    explicit ChildProcess(std::vector<std::string> argv, bool mergeStderr = false) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            if (mergeStderr) dup2(out[1], STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~ChildProcess() {
        if (stdin_ >= 0) close(stdin_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] auto n = write(stdin_, text.data(), text.size());
    }
    // Reads lines until one starts with prefix; every line read is kept in seen(). Empty on timeout.
    std::string WaitFor(const std::string& prefix, double seconds = 20) {
        for (std::size_t i = scanned_; i < lines_.size(); ++i) {
            if (lines_[i].rfind(prefix, 0) == 0) {
                scanned_ = i + 1;
                return lines_[i];
            }
        }
        scanned_ = lines_.size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd fd{stdout_, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(stdout_, buffer, sizeof buffer);
            if (n <= 0) return {};
            pending_.append(buffer, std::size_t(n));
            for (auto nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
                lines_.push_back(pending_.substr(0, nl));
                pending_.erase(0, nl + 1);
            }
            for (std::size_t i = scanned_; i < lines_.size(); ++i) {
                if (lines_[i].rfind(prefix, 0) == 0) {
                    scanned_ = i + 1;
                    return lines_[i];
                }
            }
            scanned_ = lines_.size();
        }
        return {};
    }
    const std::vector<std::string>& seen() const { return lines_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1;
    std::string pending_;
    std::vector<std::string> lines_;
    std::size_t scanned_ = 0;
};
