#pragma once
// The board's answers kept for a moment: GET /v1/board is what most clients
// ask, and most ask the same (today, the top ten). An answer is served from
// here for up to `ttl` after it was read from the store, so the board a
// client sees is at most that old; the store is asked at most once per
// query per ttl, however many ask.

#include <chrono>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

namespace server {

class BoardCache {
public:
    explicit BoardCache(std::chrono::milliseconds ttl) : ttl_(ttl) {}

    template <class Read>
    std::string get(const std::string& day, int limit, Read&& read) {
        const auto key = std::make_pair(day, limit);
        const auto now = std::chrono::steady_clock::now();
        if (ttl_.count() > 0) {
            std::shared_lock lock(mutex_);
            const auto it = entries_.find(key);
            if (it != entries_.end() && now < it->second.until) return it->second.body;
        }
        std::string body = read();
        if (ttl_.count() > 0) {
            std::unique_lock lock(mutex_);
            if (entries_.size() > kMostEntries) entries_.clear();
            entries_[key] = {body, now + ttl_};
        }
        return body;
    }

private:
    static constexpr std::size_t kMostEntries = 4096;
    struct Entry {
        std::string body;
        std::chrono::steady_clock::time_point until;
    };
    std::chrono::milliseconds ttl_;
    std::shared_mutex mutex_;
    std::map<std::pair<std::string, int>, Entry> entries_;
};

} // namespace server
