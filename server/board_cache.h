#pragma once
// The board's answers kept for a moment: GET /v1/board is what most clients
// ask, and most ask the same (today, the top ten). An answer is served from
// here for `ttl` after it was read from the store; then one request reads it
// afresh while the others are still served the answer before (so a board
// seen is at most about ttl old), and the store is asked once per query per
// ttl however many ask at once.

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
        if (ttl_.count() <= 0) return read();
        {
            std::shared_lock lock(mutex_);
            const auto it = entries_.find(key);
            if (it != entries_.end() && now < it->second.until) return it->second.body;
        }
        {
            // Expired: the first to see it reads it again; the rest keep
            // the answer before meanwhile.
            std::unique_lock lock(mutex_);
            const auto it = entries_.find(key);
            if (it != entries_.end()) {
                if (now < it->second.until || it->second.refreshing) return it->second.body;
                it->second.refreshing = true;
            }
        }
        std::string body;
        try {
            body = read();
        } catch (...) {
            std::unique_lock lock(mutex_);
            if (const auto it = entries_.find(key); it != entries_.end()) it->second.refreshing = false;
            throw;
        }
        std::unique_lock lock(mutex_);
        if (entries_.size() > kMostEntries) entries_.clear();
        entries_[key] = {body, std::chrono::steady_clock::now() + ttl_, false};
        return body;
    }

private:
    static constexpr std::size_t kMostEntries = 4096;
    struct Entry {
        std::string body;
        std::chrono::steady_clock::time_point until;
        bool refreshing = false;
    };
    std::chrono::milliseconds ttl_;
    std::shared_mutex mutex_;
    std::map<std::pair<std::string, int>, Entry> entries_;
};

} // namespace server
