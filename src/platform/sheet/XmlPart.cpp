/*
 * Reads one XML part token by token through a QXmlStreamReader fed by a ZipEntryDevice, so the
 * part's byte, depth and per-token bounds all apply while it is parsed. Before each token the
 * device's piece count is reset. Start and end tags keep depth_. A parser error takes the device's
 * status when the device was the cause. Once status_ leaves Ok, next() keeps returning false until
 * open() is called again.
 */
#include "platform/sheet/XmlPart.h"

namespace {

// Damaged, and any value the switch does not list, map to Damaged.
XmlPart::Status fromDevice(ZipEntryDevice::Status s) {
    switch (s) {
    case ZipEntryDevice::Status::Ok:
        return XmlPart::Status::Ok;
    case ZipEntryDevice::Status::Missing:
        return XmlPart::Status::Missing;
    case ZipEntryDevice::Status::TooLarge:
        return XmlPart::Status::TooLarge;
    case ZipEntryDevice::Status::PieceTooLarge:
        return XmlPart::Status::PieceTooLarge;
    case ZipEntryDevice::Status::Damaged:
        break;
    }
    return XmlPart::Status::Damaged;
}

} // namespace

XmlPart::~XmlPart() {
    close();
}

void XmlPart::close() {
    xml_.setDevice(nullptr);
    device_.close();
    // Missing marks a closed part, so next() refuses to read until a later open() succeeds.
    status_ = Status::Missing;
}

XmlPart::Status XmlPart::open(zip_t* zip, const QString& name, const Bounds& bounds) {
    close();
    name_ = name;
    bounds_ = bounds;
    depth_ = 0;
    status_ = fromDevice(device_.open(zip, name, bounds.bytes));
    if (status_ == Status::Ok)
        xml_.setDevice(&device_);
    return status_;
}

bool XmlPart::next() {
    if (status_ != Status::Ok || xml_.atEnd())
        return false;
    // The budget is reset for every token, so pieceBytes bounds each token separately and not
    // their sum.
    device_.startPiece(bounds_.pieceBytes);
    const QXmlStreamReader::TokenType t = xml_.readNext();
    if (xml_.hasError()) {
        // What the device ran into explains the parser's complaint.
        const Status s = fromDevice(device_.status());
        // A parser error while the device still reads Ok means the XML itself is malformed.
        status_ = s == Status::Ok ? Status::Damaged : s;
        return false;
    }
    switch (t) {
    case QXmlStreamReader::StartElement:
        if (++depth_ > bounds_.depth) {
            status_ = Status::TooDeep;
            return false;
        }
        break;
    case QXmlStreamReader::EndElement:
        --depth_;
        break;
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        status_ = Status::Damaged;
        return false;
    case QXmlStreamReader::EndDocument:
    case QXmlStreamReader::Invalid:
        return false;
    default:
        break;
    }
    return true;
}
