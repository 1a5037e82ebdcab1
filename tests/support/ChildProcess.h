#pragma once

#include <functional>
#include <string>

namespace tabulo::test {

// The user and group "nobody". Root passes every permission check, so a test about permissions
// drops to this user in a child process of its own.
inline constexpr unsigned kNobody = 65534;

// What a body run in a child process gave back.
struct ChildResult {
    bool ok = false;     // the child ran the body and exited normally, within its time
    std::string output;  // the text the body returned; or why the child failed
};

// Runs `body` in a forked child process. The body must not use test assertions (they would count
// in the child); it returns a text that the test then checks. `asNobody`: the child first takes
// the user, group and no supplementary groups of nobody. A child still running after
// `timeoutSeconds` is killed (and the result is not ok), so a test of something that used to hang
// fails instead of hanging.
ChildResult RunInChild(const std::function<std::string()>& body, bool asNobody, int timeoutSeconds = 60);

inline ChildResult RunAsNobody(const std::function<std::string()>& body) {
    return RunInChild(body, true);
}

}  // namespace tabulo::test
