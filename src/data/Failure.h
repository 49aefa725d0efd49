#pragma once
// The one shape in which the data layer and the operations report a failure: a number
// (as the message box shows it, "エラー Code:n") and a readable description.

#include <QString>

namespace zarumina {

// A failure with a number and a readable description, as route setting reports it.
struct Failure {
    int number = 0;
    QString description;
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
