#include "client/relay_client.h"

#include "client/clsersetting_dialog.h"
#include "client/main_window.h"
#include "client/main_window_fill.h"
#include "platform/locale.h"
#include "platform/serial_port.h"
#include "reports/program_settings.h"
#include "station/decoders.h"
#include "station/groups.h"

#include <QCheckBox>
#include <QLineEdit>

namespace ventolux {

std::optional<station::StationGroup> DecodeRelayAnswer(const QByteArray& message, station::StationData& data)
{
    if (message.isEmpty())
        return std::nullopt;
    const auto kind = station::GroupFromStartByte(quint8(message.at(0)));
    if (!kind)
        return std::nullopt; // "+Disconnect", "Unknown: ..."
    // A short answer, or the tail of a split answer that happens to begin with a start byte,
    // fails here: the relay sends only whole groups with a correct checksum.
    const QByteArray payload = message.mid(1, station::PayloadLength(*kind));
    if (!station::PayloadChecksumOk(*kind, payload))
        return std::nullopt;
    station::DecodeGroup(*kind, payload, data);
    return kind;
}

void TForm1::RelayRequestStep()
{
    if (!ClientSocket1->Active())
        return;
    const int c = SecondsCounter;
    struct Request {
        int divisor;
        char startByte;
    };
    static constexpr Request requests[] = {
        {3, char(0x8F)}, {7, char(0x9F)}, {11, char(0xAF)}, {13, char(0xBF)}, {17, char(0xCF)}};
    for (const Request& r : requests)
        if (c % r.divisor == 0)
            ClientSocket1->SendBuf(QByteArray(1, r.startByte));
}

void TForm1::ClientSocket1Read(TClientSocket* Socket)
{
    if (const auto kind = DecodeRelayAnswer(Socket->readAll(), Data))
        GroupDecoded(*kind);
    FillMainWindow(*this, Data);
}

void TForm1::ClientServer1Click()
{
    if (!clsersetting || clsersetting->exec() != QDialog::Accepted)
        return;
    // Each step may fail with its error box; the steps after it are then not carried out.
    ClientSocket1->SetPort(platform::StrToInt(clsersetting->Edit1->text()));
    ClientSocket1->SetAddress(clsersetting->Edit3->text());
    const bool client = clsersetting->CheckBox1->isChecked();
    if (client)
        ComPort1->Close();
    else
        ComPort1->Open();
    if (client)
        ClientSocket1->Open();
    else
        ClientSocket1->Close();
    Settings.ClientActive = client;
}

} // namespace ventolux
