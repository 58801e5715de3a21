/*
 * Starts the demo server: it takes the port and data directory from the command line, loads each
 * .json file there into one in-memory object under the file's stem, lets the route groups attach
 * their handlers, and serves on the loopback address. The data must be loaded and its dates
 * resolved before the route groups run, since a group may rearrange records as it registers.
 */
#include "data_dir.h"
#include "demo.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
  int port = 0;
  std::string dataDir = defaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc)
      port = std::atoi(argv[++i]);
    else if (a == "--data" && i + 1 < argc)
      dataDir = argv[++i];
  }
  Demo demo;
  demo.data = Json::object();
  for (const auto &entry : std::filesystem::directory_iterator(dataDir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    Json parsed = Json::parse(in, nullptr, false);
    if (parsed.is_discarded()) {
      std::cerr << "demo backend: " << entry.path() << " is not valid JSON\n";
      return 1;
    }
    demo.data[entry.path().stem().string()] = std::move(parsed);
  }
  // Sample dates are written relative to start-up so every run looks current.
  resolveRelativeDates(demo.data, demo.startedAt);
  for (auto &[name, registrar] : DemoRoutes::all()) registrar(demo);

  // Whatever a handler did not expect still gets an envelope, never a dropped connection.
  demo.server.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr ep) {
    try {
      std::rethrow_exception(ep);
    } catch (const nlohmann::json::exception &) {
      // Must come before the std::exception case, its base class. A field of the wrong type, such
      // as a number sent as the sign-in email, ends up here and counts as the client's error.
      fail(res, 400, "The request could not be read.");
    } catch (const std::exception &e) {
      std::cerr << "demo backend: " << e.what() << '\n';
      fail(res, 500, "Something went wrong on the demo server.");
    } catch (...) {
      fail(res, 500, "Something went wrong on the demo server.");
    }
  });
  demo.server.set_error_handler([](const httplib::Request &, httplib::Response &res) {
    if (res.body.empty()) fail(res, res.status, res.status == 404 ? "Not found" : "Request failed");
  });
  demo.server.set_logger([](const httplib::Request &req, const httplib::Response &res) {
    std::cerr << req.method << ' ' << req.target << " -> " << res.status << '\n';
  });
  if (port == 0)
    port = demo.server.bind_to_any_port("127.0.0.1");
  else if (!demo.server.bind_to_port("127.0.0.1", port)) {
    std::cerr << "demo backend: port " << port << " is taken\n";
    return 1;
  }
  // std::endl flushes, so a process reading the pipe learns the port before listen_after_bind
  // blocks.
  std::cout << "PORT=" << port << std::endl;
  demo.server.listen_after_bind();
  return 0;
}
