#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tabulo {

// The handle of one subscription to a Signal; the slot is called until the handle is destroyed
// or Disconnect is called, whichever comes first. Move-only; it may outlive its signal. One type
// for every signal, so a view keeps all its subscriptions in one list.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Disconnect();
            alive_ = std::move(other.alive_);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Disconnect(); }

    void Disconnect() {
        if (alive_) *alive_ = false;
        alive_.reset();
    }
    bool Connected() const { return alive_ && *alive_; }

  private:
    template <typename...>
    friend class Signal;
    explicit Subscription(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}

    std::shared_ptr<bool> alive_;
};

// What a model tells its views when it changes. Slots run in the order they were connected, on
// the thread that changed the model; a slot may connect and disconnect others (one disconnected
// during an emission is not called after that). Copying a model does not copy its views: a copied
// signal starts without slots, and assigning one keeps the slots it had.
template <typename... Args>
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    [[nodiscard]] Subscription Connect(std::function<void(Args...)> slot) {
        Prune();
        auto alive = std::make_shared<bool>(true);
        slots_.push_back(std::make_shared<const Slot>(Slot{std::move(slot), alive}));
        return Subscription(std::move(alive));
    }

    void Emit(Args... args) const {
        if (slots_.empty()) return;
        const auto slots = slots_;  // slots may connect or disconnect while they run
        for (const auto& slot : slots) {
            if (*slot->alive) slot->call(args...);
        }
    }

    // True when no subscription is connected.
    bool Empty() const {
        for (const auto& slot : slots_) {
            if (*slot->alive) return false;
        }
        return true;
    }

  private:
    struct Slot {
        std::function<void(Args...)> call;
        std::shared_ptr<bool> alive;
    };

    void Prune() {
        std::erase_if(slots_, [](const auto& slot) { return !*slot->alive; });
    }

    std::vector<std::shared_ptr<const Slot>> slots_;
};

}  // namespace tabulo
