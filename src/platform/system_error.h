#pragma once
// Failures that a caller does not test for itself. Lower layers throw them;
// the application routes each to the handler of its class (the shell's error
// handlers), which may ask for a retry or end the program.
#include <stdexcept>
#include <string>

namespace tipsmith {

enum class ErrorClass { Expr, Undef, Misc, Open, Db, Print };

struct SystemError : std::runtime_error {
    SystemError(ErrorClass c, std::string info_, std::string model_ = {}, std::string d1_ = {},
                std::string d2_ = {}, std::string d3_ = {})
        : std::runtime_error(info_),
          cls(c),
          info(std::move(info_)),
          model(std::move(model_)),
          d1(std::move(d1_)),
          d2(std::move(d2_)),
          d3(std::move(d3_)) {}

    ErrorClass cls;
    std::string name = "<startup>";  // procedure in which it happened
    int line = 0;
    std::string info;   // "open error", "type mismatch", ...
    std::string model;  // the operation, e.g. "USE"
    std::string d1, d2, d3;
    int os_error = 0;     // errno of the failing call, 0 when none
    bool neterr = false;  // an open refused because the file is held or read-only
};

// Thrown by a handler that ends the program; main() catches it, closes all
// tables, restores the terminal and exits with `status`.
struct ProgramExit {
    int status = 0;
};

}  // namespace tipsmith
