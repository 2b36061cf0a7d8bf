// tarvolin-service: accounts, friends, the leaderboard and events for the game.
#include "logic/text_rules.h"
#include "net/api.h"
#include "net/log.h"
#include "net/server.h"
#include "net/service_manager.h"
#include "store/store.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Option {
    const char* flag;
    const char* env;
    const char* fallback;
    const char* help;
};

const Option kOptions[] = {
    {"--address", "TARVOLIN_ADDRESS", "0.0.0.0", "address to listen on"},
    {"--port", "TARVOLIN_PORT", "8470", "port for HTTP and WebSocket (0 picks a free one)"},
    {"--database", "TARVOLIN_DATABASE", "tarvolin-service.db",
     "a SQLite file (created when missing) or a postgresql://user:password@host:port/name URL"},
    {"--log-level", "TARVOLIN_LOG_LEVEL", "info", "debug, info, warn, error or off"},
    {"--threads", "TARVOLIN_THREADS", "4", "threads serving connections"},
    {"--busy-poll", "TARVOLIN_BUSY_POLL", "50",
     "microseconds a serving thread keeps looking for the next request before it sleeps (0: at once)"},
    {"--max-body", "TARVOLIN_MAX_BODY", "131072", "largest request body in bytes"},
    {"--rate-limit", "TARVOLIN_RATE_LIMIT", "50",
     "requests per second per client address under /v1 (0: no limit)"},
    {"--rate-burst", "TARVOLIN_RATE_BURST", "100", "requests a client address may send at once"},
    {"--signups-per-hour", "TARVOLIN_SIGNUPS_PER_HOUR", "10",
     "accounts one client address may create in an hour (0: no limit)"},
    {"--connections-per-address", "TARVOLIN_CONNECTIONS_PER_ADDRESS", "64",
     "connections one client address may hold open at once (0: no limit)"},
    {"--ws-handshakes-per-minute", "TARVOLIN_WS_HANDSHAKES_PER_MINUTE", "30",
     "WebSocket handshakes per minute per client address after the burst (0: no limit)"},
    {"--ws-handshake-burst", "TARVOLIN_WS_HANDSHAKE_BURST", "10",
     "WebSocket handshakes a client address may make at once"},
    {"--header-timeout", "TARVOLIN_HEADER_TIMEOUT", "10",
     "seconds a request's headers may take from its first byte"},
    {"--idle-timeout", "TARVOLIN_IDLE_TIMEOUT", "60",
     "seconds a keep-alive connection may wait for its next request (and a body may take)"},
    {"--ws-timeout", "TARVOLIN_WS_TIMEOUT", "120",
     "seconds of silence after which a WebSocket is closed (pinged at half of it)"},
    {"--settings", "TARVOLIN_SETTINGS", "",
     "file of key=value lines served at /views/wallsettings.php (default: a built-in record)"},
    {"--shutdown-grace", "TARVOLIN_SHUTDOWN_GRACE", "10", "seconds to finish requests after SIGTERM"},
};

constexpr const char* kProgram = "tarvolin-service";

void usage(std::ostream& out) {
    out << "Usage: tarvolin-service [OPTIONS]\n\n"
           "The online service of Tarvolin: accounts, players, friends, the leaderboard and events,\n"
           "over HTTP/1.1 and WebSocket on one port. Every option can also be set by its environment\n"
           "variable; a flag wins over the variable. A value follows its flag as the next argument\n"
           "or after an equals sign (--port 9000 or --port=9000).\n\nOptions:\n";
    for (const auto& o : kOptions) {
        out << "  " << o.flag << " VALUE\n      " << o.help << "\n      env " << o.env
            << (o.fallback[0] ? std::string(", default ") + o.fallback : std::string()) << "\n";
    }
    out << "  -h, --help\n      show this text\n"
           "  -V, --version\n      show the version\n\n"
           "SIGTERM or SIGINT stops the service after the requests in flight.\n"
           "Exit status: 0 after a stop by signal, 1 when the service cannot run (the database cannot be\n"
           "opened, the port is taken), 2 for a wrong option or value.\n";
}

// An option's value and where it came from, so that a wrong one is named as it was given.
struct Setting {
    std::string value;
    std::string env; // the variable it came from; empty when from the flag or the default

    std::string name(const char* flag) const {
        return env.empty() ? std::string(flag) : std::string(flag) + " (from " + env + ")";
    }
};

using Settings = std::map<std::string, Setting>;

long long number(const Settings& values, const char* flag, long long min, long long max) {
    const Setting& setting = values.at(flag);
    const std::string& s = setting.value;
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < min || v > max) {
        throw std::invalid_argument(setting.name(flag) + " must be a whole number from " +
                                    std::to_string(min) + " to " + std::to_string(max) + ", not \"" + s +
                                    "\"");
    }
    return v;
}

// A wrong form of database location is a usage error; one that cannot be opened is found when it is opened.
void checkDatabase(const Setting& setting) {
    const std::string& s = setting.value;
    const std::string what = setting.name("--database") + " ";
    if (s.empty() || s == "sqlite:") {
        throw std::invalid_argument(what + "needs a SQLite file or a postgresql:// URL");
    }
    const bool postgres = s.starts_with("postgresql://") || s.starts_with("postgres://");
    if (postgres && s.size() == s.find("://") + 3) {
        throw std::invalid_argument(what + "needs a host after postgresql://, as in "
                                           "postgresql://user:password@host:5432/name");
    }
    if (!postgres && s.find("://") != std::string::npos) {
        throw std::invalid_argument(what + "\"" + s +
                                    "\" is neither a SQLite file nor a postgresql:// or postgres:// URL");
    }
    const std::string file = s.starts_with("sqlite:") ? s.substr(7) : s;
    std::error_code ec;
    if (!postgres && std::filesystem::is_directory(file, ec)) {
        throw std::invalid_argument(what + "\"" + file + "\" is a folder, not a SQLite file");
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace tarvolin;
    Settings values;
    for (const auto& o : kOptions) {
        const char* env = std::getenv(o.env);
        values[o.flag] = env ? Setting{env, o.env} : Setting{o.fallback, {}};
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        const bool help = arg == "--help" || arg == "-h";
        const bool version = arg == "--version" || arg == "-V";
        if ((help || version) && hasValue) {
            std::cerr << kProgram << ": " << arg << " takes no value\n";
            return 2;
        }
        if (help) {
            usage(std::cout);
            return 0;
        }
        if (version) {
            std::cout << kProgram << " " << TARVOLIN_SERVICE_VERSION << "\n";
            return 0;
        }
        if (!arg.starts_with("-")) {
            std::cerr << kProgram << ": unexpected argument \"" << arg
                      << "\": the service takes only options (see tarvolin-service --help)\n";
            return 2;
        }
        if (!values.contains(arg)) {
            std::cerr << kProgram << ": unknown option " << arg << "\n\n";
            usage(std::cerr);
            return 2;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                std::cerr << kProgram << ": " << arg << " needs a value (see tarvolin-service --help)\n";
                return 2;
            }
            value = argv[++i];
        }
        values[arg] = Setting{value, {}};
    }

    net::ServerConfig serverConfig;
    net::ApiConfig apiConfig;
    net::LogLevel level{};
    try {
        auto l = net::parseLogLevel(values["--log-level"].value);
        if (!l) {
            throw std::invalid_argument(values["--log-level"].name("--log-level") +
                                        " must be debug, info, warn, error or off, not \"" +
                                        values["--log-level"].value + "\"");
        }
        level = *l;
        serverConfig.address = values["--address"].value;
        boost::system::error_code addressError;
        boost::asio::ip::make_address(serverConfig.address, addressError);
        if (addressError) {
            throw std::invalid_argument(values["--address"].name("--address") +
                                        " must be an IPv4 or IPv6 address such as 0.0.0.0, 127.0.0.1 or ::, "
                                        "not \"" +
                                        serverConfig.address + "\"");
        }
        checkDatabase(values["--database"]);
        serverConfig.port = static_cast<unsigned short>(number(values, "--port", 0, 65535));
        serverConfig.threads = static_cast<int>(number(values, "--threads", 1, 256));
        serverConfig.busyPoll = std::chrono::microseconds(number(values, "--busy-poll", 0, 10000));
        serverConfig.maxBodyBytes = static_cast<std::size_t>(number(values, "--max-body", 1024, 64LL << 20));
        serverConfig.shutdownGrace = std::chrono::seconds(number(values, "--shutdown-grace", 0, 3600));
        apiConfig.requestsPerSecond = static_cast<double>(number(values, "--rate-limit", 0, 1'000'000));
        apiConfig.requestBurst = static_cast<double>(number(values, "--rate-burst", 1, 1'000'000));
        apiConfig.signupsPerHour = static_cast<int>(number(values, "--signups-per-hour", 0, 1'000'000));
        serverConfig.connectionsPerAddress =
            static_cast<int>(number(values, "--connections-per-address", 0, 1'000'000));
        serverConfig.handshakesPerMinute =
            static_cast<int>(number(values, "--ws-handshakes-per-minute", 0, 1'000'000));
        serverConfig.handshakeBurst = static_cast<int>(number(values, "--ws-handshake-burst", 1, 1'000'000));
        serverConfig.headerTimeout = std::chrono::seconds(number(values, "--header-timeout", 1, 3600));
        serverConfig.idleTimeout = std::chrono::seconds(number(values, "--idle-timeout", 1, 86400));
        serverConfig.websocketTimeout = std::chrono::seconds(number(values, "--ws-timeout", 2, 86400));
        const Setting& settingsFile = values["--settings"];
        if (!settingsFile.value.empty()) {
            const std::string what = settingsFile.name("--settings") + ": ";
            std::error_code ec;
            if (!std::filesystem::is_regular_file(settingsFile.value, ec)) {
                throw std::invalid_argument(what + "\"" + settingsFile.value + "\" is not a file");
            }
            std::ifstream in(settingsFile.value);
            std::stringstream text;
            if (!in || !(text << in.rdbuf())) {
                throw std::invalid_argument(what + "cannot read \"" + settingsFile.value + "\"");
            }
            try {
                apiConfig.settings = logic::parseSettingsFile(text.str());
            } catch (const std::exception& e) {
                throw std::invalid_argument(what + e.what());
            }
        } else {
            apiConfig.settings = {{"service", "tarvolin"}, {"version", "1"}};
        }
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << "\n";
        return 2;
    }

    net::Logger log(level);
    net::ServiceManager manager;
    auto files = net::raiseOpenFileLimit();
    // The signals are caught from here on, so that a SIGTERM during the start stops the service gracefully
    // too.
    boost::asio::io_context signals;
    boost::asio::signal_set set(signals, SIGTERM, SIGINT);
    try {
        auto store = store::makeSqlStore(store::openDatabase(values["--database"].value));
        int version = store->migrate();
        net::Api api(*store, apiConfig);
        if (std::size_t rekeyed = api.rekeyNames()) {
            log.log(net::LogLevel::Info, "name keys recomputed",
                    {{"players", static_cast<std::int64_t>(rekeyed)}});
        }
        api.watchOtherInstances();
        api.loadLeaderboard();
        net::Server server(api, serverConfig, log);
        unsigned short port = server.start();
        std::string backend = values["--database"].value.starts_with("postgres") ? "postgresql" : "sqlite";
        log.log(net::LogLevel::Info, "listening",
                {{"address", serverConfig.address},
                 {"port", port},
                 {"database", backend},
                 {"schemaVersion", version},
                 {"leaderboardPlayers", api.leaderboardSize()},
                 {"openFiles", static_cast<std::int64_t>(files.first)}});
        // Ready only now, with the port open: a unit ordered after this one can connect at once.
        if (!manager.notify("READY=1\nSTATUS=Listening on " + serverConfig.address + " port " +
                            std::to_string(port))) {
            log.log(net::LogLevel::Warn, "cannot notify the service manager", {{"error", manager.error()}});
        }

        set.async_wait([&](const boost::system::error_code&, int sig) {
            log.log(net::LogLevel::Info, "stopping", {{"signal", sig}});
            manager.notify("STOPPING=1\nSTATUS=Finishing the requests in flight");
            server.shutdown();
        });
        signals.run();
        server.wait();
        log.log(net::LogLevel::Info, "stopped");
    } catch (const std::exception& e) {
        log.log(net::LogLevel::Error, "cannot run", {{"error", e.what()}});
        std::cerr << "tarvolin-service: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
