// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A throw-away PostgreSQL cluster in a temporary folder: initdb, then the
// server on a Unix socket in that folder alone (no TCP port to collide
// on). Run as root, the server runs as the unprivileged user nobody, as
// PostgreSQL requires.
class PostgresCluster {
public:
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // "" when PostgreSQL's programs are not installed.
    static std::string BinFolder();
    // False (with the reason) when the cluster could not start.
    bool Start(std::string* preason);
    void Stop();
    // A database of its own for one test; false when it could not be made.
    bool CreateDatabase(const std::string& name);
    // The libpq connection string of a database in the cluster.
    std::string Target(const std::string& database) const;

private:
    std::string Run(const std::string& command) const;
    std::string m_folder;
    std::string m_bin;
    bool m_fRunning = false;
};
