#pragma once
// Helpers for tests of saving: patterned bytes, folder listings, the cache
// folder pointed into the test's own folder, the save hook, and work done
// as another user.

#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kx::test {

inline std::string pattern(std::size_t size, char seed)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = char(seed + char(i % 251));
    return s;
}

inline bool save(const std::string& path, const std::string& data)
{
    return files::writeWholeFile(path, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

inline std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& n : namesIn(folder))
        if (n.rfind(prefix, 0) == 0)
            out.push_back(n);
    return out;
}

// The user's cache folder points into the test's own folder while it runs.
class CacheHome {
public:
    explicit CacheHome(const std::string& folder)
    {
        if (const char* old = std::getenv("XDG_CACHE_HOME"))
            old_ = old;
        ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~CacheHome()
    {
        if (old_)
            ::setenv("XDG_CACHE_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

private:
    std::optional<std::string> old_;
};

class SaveHook {
public:
    explicit SaveHook(std::function<bool(files::SaveStage)> hook) { files::setSaveHookForTesting(std::move(hook)); }
    ~SaveHook() { files::setSaveHookForTesting({}); }
    SaveHook(const SaveHook&) = delete;
    SaveHook& operator=(const SaveHook&) = delete;
};

// Who does the work of `runAs`: uid 0 stays root.
struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

// Only root can take another user's rights.
inline bool canSwitchUsers() { return ::geteuid() == 0; }

// Runs `work` in a child process as `user` and answers what it answered;
// nothing when the child could not become that user or did not finish.
inline std::optional<bool> runAs(const User& user, const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        if (user.uid != 0 && (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
                              ::setuid(user.uid) != 0))
            ::_exit(3);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace kx::test
