// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// The counters /metrics shows, in the Prometheus text format.
class BoardMetrics {
public:
    void CountRequest(const std::string& route, int status);
    void AddVerification(double seconds, bool fAccepted);
    // Live values read when the metrics are shown.
    std::function<int()> queueLength;
    std::function<int()> workersBusy;
    std::function<double()> databaseSeconds;

    std::string Text() const;

private:
    // Upper bounds (seconds) of the verification time histogram.
    static constexpr double kaBuckets[] = {0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0, 2.5, 5.0, 10.0};
    static constexpr int kBucketCount = sizeof kaBuckets / sizeof kaBuckets[0];

    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, int>, uint64_t> m_requests;
    uint64_t m_acVerifyBucket[kBucketCount] = {};
    uint64_t m_cVerified = 0;
    uint64_t m_cAccepted = 0;
    double m_verifySeconds = 0.0;
};
