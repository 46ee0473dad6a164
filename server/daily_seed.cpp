/*
 * Derives the day's seed, the UTC date and random hex strings, with OpenSSL for the hash and the
 * random bytes, and throws when either of those fails.
 */
#include "server/daily_seed.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <ctime>
#include <stdexcept>

namespace server {

replay::DailyGame dailyGame(const std::string& secret, const std::string& day) {
    const std::string message = "whirligo daily " + day;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size) ||
        size < 8)
        throw std::runtime_error("cannot compute the day's seed (HMAC-SHA256)");
    std::uint64_t seed = 0;
    // The first byte ends up highest, whatever the machine's byte order: 0x12 and then 0x34 give
    // 0x1234 after two rounds.
    for (int i = 0; i < 8; ++i) seed = seed << 8 | mac[i];
    return {day, seed, replay::defaultDailySettings()};
}

std::string utcDay(std::int64_t unixMs) {
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm tm{};
    // gmtime_r fills the local tm; the shared one of gmtime could be overwritten by another
    // thread.
    gmtime_r(&seconds, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

std::string randomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes from the system");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : raw) {
        // High half first, so 0xa7 becomes "a7"; c is unsigned, which keeps the index within 0 to
        // 15.
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

} // namespace server
