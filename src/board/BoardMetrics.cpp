// SPDX-License-Identifier: MIT
#include "board/BoardMetrics.h"

#include <cstdio>

// Collects request and verification figures under one mutex and renders them as Prometheus text.
// CountRequest and AddVerification only add to running totals, and Text prints those together with
// live values fetched through the three callbacks. Text holds the lock from its first counter to
// its last, so the figures it prints from the totals agree with each other.
void BoardMetrics::CountRequest(const std::string& route, int status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A pair not seen before starts at zero, so a route needs no registration; each distinct route
    // and status becomes a line of its own.
    ++m_requests[{route, status}];
}

void BoardMetrics::AddVerification(double seconds, bool fAccepted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_cVerified;
    m_cAccepted += fAccepted ? 1 : 0;
    m_verifySeconds += seconds;
    // Buckets are cumulative, as Prometheus expects: a run of 0.3 s is counted under 0.5, 1, 2.5,
    // 5 and 10. One of 12 s fits none of them and shows up in the total alone.
    for (int i = 0; i < kBucketCount; ++i) {
        if (seconds <= kaBuckets[i])
            ++m_acVerifyBucket[i];
    }
}

std::string BoardMetrics::Text() const
{
    std::string text;
    char aline[512];
    std::lock_guard<std::mutex> lock(m_mutex);
    text += "# HELP vortlane_board_requests_total Requests answered, by route and status.\n"
            "# TYPE vortlane_board_requests_total counter\n";
    for (const auto& entry : m_requests) {
        // Routes are the board's own fixed patterns, so they need no escaping.
        std::snprintf(aline, sizeof aline, "vortlane_board_requests_total{route=\"%s\",status=\"%d\"} %llu\n",
                      entry.first.first.c_str(), entry.first.second, (unsigned long long)entry.second);
        text += aline;
    }
    text += "# HELP vortlane_board_verification_seconds Time to verify a submitted run.\n"
            "# TYPE vortlane_board_verification_seconds histogram\n";
    for (int i = 0; i < kBucketCount; ++i) {
        std::snprintf(aline, sizeof aline, "vortlane_board_verification_seconds_bucket{le=\"%g\"} %llu\n", kaBuckets[i],
                      (unsigned long long)m_acVerifyBucket[i]);
        text += aline;
    }
    // The +Inf bucket and the count must be equal, so both are printed from m_cVerified, which
    // also covers runs slower than the last bound.
    std::snprintf(aline, sizeof aline,
                  "vortlane_board_verification_seconds_bucket{le=\"+Inf\"} %llu\n"
                  "vortlane_board_verification_seconds_sum %.6f\n"
                  "vortlane_board_verification_seconds_count %llu\n",
                  (unsigned long long)m_cVerified, m_verifySeconds, (unsigned long long)m_cVerified);
    text += aline;
    std::snprintf(aline, sizeof aline,
                  "# HELP vortlane_board_runs_accepted_total Submitted runs that verified and were stored.\n"
                  "# TYPE vortlane_board_runs_accepted_total counter\n"
                  "vortlane_board_runs_accepted_total %llu\n",
                  (unsigned long long)m_cAccepted);
    text += aline;
    // A callback that was not set reads as 0. The callbacks run while m_mutex is held, so they
    // must not call back into this object: the mutex is not recursive and the thread would block
    // itself.
    std::snprintf(aline, sizeof aline,
                  "# HELP vortlane_board_verification_queue Runs waiting for a verification worker.\n"
                  "# TYPE vortlane_board_verification_queue gauge\n"
                  "vortlane_board_verification_queue %d\n"
                  "# HELP vortlane_board_workers_busy Verification workers flying a run.\n"
                  "# TYPE vortlane_board_workers_busy gauge\n"
                  "vortlane_board_workers_busy %d\n",
                  queueLength ? queueLength() : 0, workersBusy ? workersBusy() : 0);
    text += aline;
    std::snprintf(aline, sizeof aline,
                  "# HELP vortlane_board_database_seconds_total Time spent in database statements.\n"
                  "# TYPE vortlane_board_database_seconds_total counter\n"
                  "vortlane_board_database_seconds_total %.6f\n",
                  databaseSeconds ? databaseSeconds() : 0.0);
    text += aline;
    return text;
}
