#pragma once

// The PostgreSQL column of the performance suite.  When LANSUI_BENCH_PG holds
// a connection string (of an empty database; the password, if the server
// wants one, from PGPASSWORD or ~/.pgpass), the benchmark's copy of the large
// database is migrated there once, as `lansui-admin migrate` would, and the
// program's connection moves to the server for the same workloads again.
//
//   pg_virtualenv sh -c 'LANSUI_BENCH_PG="dbname=$PGDATABASE" bench_large /tmp/lansui-large'

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/DatabaseMigration.h"
#include "data/TfrmDM.h"

#include <QElapsedTimer>
#include <cstdio>

namespace ServerCopy {

inline bool wanted() {
    return qEnvironmentVariableIsSet("LANSUI_BENCH_PG");
}

inline QString conninfo() {
    return qEnvironmentVariable("LANSUI_BENCH_PG");
}

// Copies the file at path to the server, checks both sides, and connects
// the program's shared connection to the server.  Returns the seconds the
// copy (with its check) took.
inline double migrateAndConnect(const QString& path, const QString& key) {
    QElapsedTimer clock;
    clock.start();
    {
        Database source;
        source.open(path, key);
        Database target;
        target.connect(conninfo());
        DatabaseMigration migration(source, target);
        qint64 shown = 0;
        migration.setProgress([&](const QString& table, qint64 copied, qint64 total) {
            if (copied == 0)
                shown = 0;
            if (total >= 100000 && copied >= shown + total / 5) {
                shown = copied;
                std::fprintf(stderr, "  migrating %s: %lld / %lld rows, %.0f s\n",
                             qPrintable(table), copied, total, double(clock.elapsed()) / 1000);
            }
        });
        migration.copy();
        std::fprintf(stderr, "migrated in %.1f s; checking\n", double(clock.elapsed()) / 1000);
        if (!migration.verify().matches())
            throw DatabaseError(QStringLiteral("the migrated database differs from the file"));
    }
    const double seconds = double(clock.elapsed()) / 1000;
    DM().db().connect(conninfo());
    std::fprintf(stderr, "PostgreSQL: %s, copied and checked in %.1f s\n",
                 qPrintable(DM().db().scalar(QStringLiteral("SHOW server_version")).toString()),
                 seconds);
    return seconds;
}

} // namespace ServerCopy
