#pragma once
// The one error shape of everything that loads or parses: which file, where in it, what is wrong.
// A loader returns Result<T> (the value or the error); an operation with nothing to return gives
// Status. message() is the one line the game prints: "file: place: what".
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

struct Error {
  std::string file;   // the file or source as the message names it; may be empty
  std::string place;  // where in it: field "opponents[2].kind", line 4, key "GoldAmount"; may be empty
  std::string what;   // what is wrong

  // "file: place: what" on one line, parts that are empty left out. Control characters are
  // escaped and every part is cut to a readable length (see printable), so text from a file can
  // never break a message into lines or fill a terminal.
  std::string message() const;
};

// `s` made safe to print on one line: control characters and NUL as \n, \t, \xNN, and so is every
// byte that is not part of a well-formed UTF-8 character; bytes past
// `maxBytes` cut and marked with "…" (never inside a UTF-8 sequence).
std::string printable(std::string_view s, std::size_t maxBytes = 160);

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  Status(Error error) : error_(std::move(error)) {}
  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

}  // namespace engine
