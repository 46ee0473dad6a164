#pragma once
// The browser's network (platform::Network): the page's fetch through
// emscripten_fetch, answered on the page's own thread between frames.

#include "platform/network.h"

#include <memory>
#include <string>

namespace app {

#ifdef __EMSCRIPTEN__
class FetchNetwork final : public platform::Network {
public:
    // `boardUrl`: the board's origin ("" for the page's own).
    explicit FetchNetwork(std::string boardUrl);
    ~FetchNetwork() override;

    std::uint64_t send(platform::HttpRequest request) override;
    std::optional<platform::HttpAnswer> take(std::uint64_t ticket) override;

    struct State;

private:
    std::shared_ptr<State> state_; // shared with the fetches in flight
};
#endif

} // namespace app
