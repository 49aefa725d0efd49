#pragma once
// The one shape in which the data layer and the operations report a failure: a number
// (as the message box shows it, "エラー Code:n") and a readable description.

#include <QString>

#include <optional>

namespace zarumina {

// A failure with a number and a readable description, as route setting reports it.
struct Failure {
    int number = 0;
    QString description;
};

// What a reader gives back: the value it read or, when there is none, what stopped it.
// Every reader of the data layer answers in this one shape (a ticket plugin's reading,
// TicketPluginRead, is the same with the plugin's own error that names a line); Error is
// Failure unless a reader names more than a number and a description.
template <typename T, typename Error = Failure>
struct Read {
    std::optional<T> value;
    Error failure{};  // meaningful when value is empty
    bool ok() const { return value.has_value(); }
};

// Failure numbers used by the data layer.
enum FailureNumber : int {
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kTypeMismatch = 13,
    kFileNotFound = 53,
    kBadFileNameOrNumber = 52,
    kDeviceIoError = 57,
    kInputPastEndOfFile = 62,
    kPermissionDenied = 70,
    kPathFileAccessError = 75,
};

}  // namespace zarumina
