#pragma once
// The date dialog: a month calendar with "OK" and "キャンセル". Call_dlg111 of the
// companion shows it; the class is public so that a test can pick a day and press its
// buttons.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

namespace zarumina {

class DateDialog : public QDialog {
    Q_OBJECT
public:
    // start: the day selected at first (an invalid date: today).
    explicit DateDialog(QWidget* owner, const QDate& start);

    QDate selectedDate() const;
    QCalendarWidget* calendar() const { return calendar_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    QCalendarWidget* calendar_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace zarumina
