/*
 * Hands each message to the optional sink, then prints it to stderr if its level reaches g_level;
 * LogCapture collects text by installing itself as the sink.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel g_level = LogLevel::Info;
LogSink g_sink;
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void logMessage(LogLevel level, std::string_view message) {
  // Comes before the level test so that a capture also gets Debug lines while the level is Info.
  if (g_sink) g_sink(level, message);
  if (level < g_level) return;
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
}

void setLogLevel(LogLevel level) { g_level = level; }
void setLogSink(LogSink sink) { g_sink = std::move(sink); }

LogCapture::LogCapture() {
  setLogSink([this](LogLevel, std::string_view m) {
    text_.append(m);
    text_.push_back('\n');
  });
}
// The sink holds `this`, so it must go before text_ does.
LogCapture::~LogCapture() { setLogSink(nullptr); }

}  // namespace engine
