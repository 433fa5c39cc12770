#pragma once
// What is done around the program's own modal windows (taking the notification-area
// icon away while one is up). Nested windows run the hooks once: a message box shown
// from inside the settings dialog must not bring the icon back while the dialog is up.

#include <functional>
#include <utility>

namespace zadariv {

class ModalHooks {
public:
    void set(std::function<void()> before, std::function<void()> after)
    {
        before_ = std::move(before);
        after_ = std::move(after);
    }

    // Held while one modal window is up.
    class Scope {
    public:
        explicit Scope(ModalHooks& hooks) : hooks_(hooks)
        {
            if (hooks_.depth_++ == 0 && hooks_.before_)
                hooks_.before_();
        }
        ~Scope()
        {
            if (--hooks_.depth_ == 0 && hooks_.after_)
                hooks_.after_();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ModalHooks& hooks_;
    };

private:
    std::function<void()> before_;
    std::function<void()> after_;
    int depth_ = 0;
};

} // namespace zadariv
