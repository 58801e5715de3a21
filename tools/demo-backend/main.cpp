#include "demo.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char **argv) {
  int port = 0;
  std::string dataDir = KELDA_DEMO_DATA;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) port = std::stoi(argv[++i]);
    else if (a == "--data" && i + 1 < argc) dataDir = argv[++i];
  }
  Demo demo;
  demo.data = Json::object();
  for (const auto &entry : std::filesystem::directory_iterator(dataDir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    demo.data[entry.path().stem().string()] = Json::parse(in);
  }
  for (auto &[name, registrar] : DemoRoutes::all()) registrar(demo);
  demo.server.set_logger([](const httplib::Request &req, const httplib::Response &res) {
    std::cerr << req.method << ' ' << req.target << " -> " << res.status << '\n';
  });
  if (port == 0) port = demo.server.bind_to_any_port("127.0.0.1");
  else if (!demo.server.bind_to_port("127.0.0.1", port)) {
    std::cerr << "demo backend: port " << port << " is taken\n";
    return 1;
  }
  std::cout << "PORT=" << port << std::endl;
  demo.server.listen_after_bind();
  return 0;
}
