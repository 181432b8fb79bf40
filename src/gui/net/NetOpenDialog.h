#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "core/settings/NetSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace datolino {

// "Kalender im Netz öffnen": the address (the last ones offered again, each with its user), the
// user, the password and whether the desktop's secret store keeps it. Choosing an address of the
// list fills in its user and the password kept for them, hidden.
class NetOpenDialog : public QDialog {
    Q_OBJECT
public:
    NetOpenDialog(std::vector<RecentAddress> recent, QWidget* parent);
    ~NetOpenDialog() override;

    // Starts the dialog at Address: an address of the list with its user and kept password, another
    // one typed in.
    void presetAddress(const QString& address);

    QString address() const;
    QString user() const;
    bool rememberPassword() const;
    // The typed password, taken out of its edit (see look::TakeSecret).
    std::string takePassword();

private:
    void recentChosen(int index);

    std::vector<RecentAddress> recent_;
    QComboBox* addressBox_;
    QLineEdit* userEdit_;
    QLineEdit* passwordEdit_;
    QCheckBox* rememberBox_;
};

}  // namespace datolino
