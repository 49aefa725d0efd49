#include "windows/DateDialog.h"

#include "platform/DialogButtons.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarumina {

DateDialog::DateDialog(QWidget* owner, const QDate& start) : QDialog(owner) {
    setWindowTitle(QStringLiteral("日付の選択"));
    setModal(true);

    calendar_ = new QCalendarWidget(this);
    calendar_->setGridVisible(true);
    // Every other text of the program is Japanese, whatever the desktop's language: the
    // month and weekday names and the first day of the week too.
    calendar_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar_->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    // A double-click on a day, or Enter, takes that day as "OK" does.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

    QDialogButtonBox* buttons = okCancelButtons(this, okButton_, cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);
    setFixedSize(sizeHint());
}

// Holds a date after a cancel too, so the result of exec must be checked first.
QDate DateDialog::selectedDate() const { return calendar_->selectedDate(); }

}  // namespace zarumina
