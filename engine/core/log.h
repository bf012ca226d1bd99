#pragma once
// Engine log: one line per message on stderr, plus an optional capture for tests.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void logMessage(LogLevel level, std::string_view message);
inline void logDebug(std::string_view m) { logMessage(LogLevel::Debug, m); }
inline void logInfo(std::string_view m) { logMessage(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { logMessage(LogLevel::Warning, m); }
inline void logError(std::string_view m) { logMessage(LogLevel::Error, m); }

// Messages below this level are dropped (default Info; Debug lines are for developers).
void setLogLevel(LogLevel level);

// Tests capture the log to assert on its lines; pass nullptr to restore stderr only.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);

// RAII capture of every message (any level) while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& text() const { return text_; }
  bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace engine
