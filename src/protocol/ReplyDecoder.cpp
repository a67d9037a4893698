/*
 * Decodes one processor report into a MachineData record and lists the page refreshes it calls
 * for. DecodeReport finds the opcode in kReportHandlers and builds a Decoder over the parameter
 * bytes and the record. It then calls the handler's member function, which writes fields and
 * queues refresh events through Emit. Refreshes are only collected when the record belongs to the
 * machine the pages show, but the record is written either way. Handlers that walk lists at
 * strides given by the peer check each record with Fits, so they never read past the parameter
 * block.
 */
#include "ReplyDecoder.h"

#include "FrameCodec.h"

#include <QDebug>

namespace zq {

namespace {

// Record counts and strides come from the peer; a record is only read when all
// the bytes it needs lie inside the 32 parameter bytes.
bool Fits(int offset, int need)
{
    // Worked case with the 32 bytes: a stride of 12 puts records at 4, 16 and 28. The third needs
    // 28 + 12 = 40 > 32, so it is refused and the loop stops. A stride of 0 rereads the record at
    // 4.
    return offset >= 0 && need >= 0 && offset + need <= kParamSize;
}

// One short-lived decoder per report. `d` is null only for handlers that never touch the record,
// and `current` is then false.
struct Decoder {
    const quint8 *p;
    MachineData *d;
    bool current;
    const MachineData &defaults;
    DecodeResult result;

    // Little-endian reads at a fixed offset into the parameters; the largest used, U32(28), ends
    // at byte 31.
    quint16 U16(int i) const { return ReadLe16(p + i); }
    quint32 U32(int i) const { return ReadLe32(p + i); }

    // Fields are stored even for a machine in the background; only the page refresh is withheld.
    void Emit(Refresh kind, int a = 0, int b = 0)
    {
        if (current)
            result.refreshes.append({kind, a, b});
    }

    // p[0] picks the form. 0xFF is a full system snapshot (p[6] is not read), 6 carries only the
    // freeze flag, and any other value changes nothing and emits nothing.
    void AllConfig()
    {
        if (p[0] == 0xFF) {
            d->SystemWork = p[1];
            d->BrightLevel = p[2];
            d->GammaMode = p[3];
            d->GammaValue = p[4];
            d->GenLock = p[5];
            d->Freeze = p[7];
            d->AutoBackup = p[8];
            Emit(Refresh::AllCfg);
        } else if (p[0] == 6) {
            d->Freeze = p[1];
            Emit(Refresh::Freeze);
        }
    }

    // Only sub-kind 1 with a preset group in range is taken. It writes one flag per preset from
    // p[2] onward and fills any empty preset name from the defaults.
    void PresetFlags()
    {
        if (p[0] != 1 || p[1] >= kPresetModeCount)
            return;
        const int g = p[1];
        for (int i = 0; i < kPresetCount; ++i) {
            d->PresetValid[g][i] = p[2 + i];
            if (d->PresetName[g][i].isEmpty())
                d->PresetName[g][i] = defaults.PresetName[g][i];
        }
        Emit(Refresh::PresetValid);
    }

    // The logo size is copied into every layer of all three working modes, so whichever mode is
    // shown reads the same size.
    void Logo()
    {
        LogoCfgRecord &l = d->LogoCfg;
        l.Index = p[0];
        l.Mode = p[1];
        l.ByteA = p[4];
        l.ByteB = p[5];
        l.PosX = U16(6);
        l.PosY = U16(8);
        l.Width = U16(10);
        l.Height = U16(12);
        auto copySize = [&l](LayerCfg &layer) {
            layer.LogoWidth = l.Width;
            layer.LogoHeight = l.Height;
        };
        for (LayerCfg &layer : d->MosaicLayer.Layer)
            copySize(layer);
        for (auto &group : d->SwitchLayer.Layer)
            for (LayerCfg &layer : group)
                copySize(layer);
        for (LayerCfg &layer : d->BackupLayer.Layer)
            copySize(layer);
        Emit(Refresh::LogoData, p[0]);
    }

    // Sub-kind 0 is a task list: stride p[1], count p[2], records from byte 4. A record with an
    // unknown task id is skipped but the loop goes on, and the list emits no refresh. Sub-kind 2
    // is the task status and does emit one.
    void Tasks()
    {
        if (p[0] == 0) {
            const int stride = p[1];
            for (int i = 0; i < p[2]; ++i) {
                const int at = 4 + i * stride;
                if (!Fits(at, 12))
                    break;
                const quint8 *r = p + at;
                if (r[0] >= kTaskCount)
                    continue;
                TaskRecord &t = d->Task[r[0]];
                t.Id = r[0];
                t.Year = r[1];
                t.Month = r[2];
                t.Day = r[3];
                t.Hour = r[4];
                t.Min = r[5];
                t.Sec = r[6];
                t.TaskOption = r[7];
                t.TaskPried = ReadLe16(r + 8);
                t.TaskByte10 = r[10];
                t.TaskPresetId = r[11];
            }
        } else if (p[0] == 2) {
            d->TaskStatus = p[1];
            Emit(Refresh::TaskData);
        }
    }

    // Records describe consecutive ports starting at p[0]. The loop stops at the end of the
    // parameters or past the last port. InputCfg is emitted only when the last port was written,
    // so a list split over several reports refreshes once, on its final part.
    void Ports()
    {
        qDebug("startId:%d num:%d", p[0], p[2]);
        const int stride = p[1];
        int last = -1;
        for (int i = 0; i < p[2]; ++i) {
            const int at = 4 + i * stride;
            const int port = p[0] + i;
            if (!Fits(at, 8) || port >= kPortCount)
                break;
            const quint8 *r = p + at;
            PortCfgRecord &c = d->PortCfg[port];
            c.PortNum = r[0];
            c.ActId = r[1];
            // Channel ids sit at the even bytes 2, 4 and 6, interleaved with input types at 3, 5
            // and 7.
            c.ChnlId[0] = r[2];
            c.ChnlId[1] = r[4];
            c.ChnlId[2] = r[6];
            c.InputType[0] = r[3];
            c.InputType[1] = r[5];
            c.InputType[2] = r[7];
            if (c.Name.isEmpty())
                c.Name = defaults.PortCfg[port].Name;
            last = port;
        }
        if (last == kPortCount - 1)
            Emit(Refresh::InputCfg);
    }

    // The stride is half of p[1] and rows start at byte 5. With p[1] = 22 the stride is 11 and
    // rows begin at 5, 16 and 27; 27 + 11 = 38 > 32, so two rows are decoded. Bytes 5 and 6 of a
    // row are not read, and the refresh is emitted even if no row fits.
    void Signal()
    {
        const int g = p[0], c = p[3], stride = p[1] / 2;
        if (g >= kPortCount || c >= kChannelCount)
            return;
        InputSignalRecord &s = d->InputSignal[g];
        for (int row = 0; row < kRowCount; ++row) {
            const int at = 5 + row * stride;
            if (!Fits(at, 11))
                break;
            const quint8 *r = p + at;
            s.Interlaced[row][c] = r[0] != 0;
            s.SigHAct[row][c] = ReadLe16(r + 1);
            s.SigVAct[row][c] = ReadLe16(r + 3);
            s.SigC[row][c] = ReadLe16(r + 7);
            s.SigD[row][c] = ReadLe16(r + 9);
        }
        Emit(Refresh::InputSignal, g, c);
    }

    // Same layout idea as Signal, but rows start at byte 4 and need 13 bytes. With p[1] = 26 the
    // rows at 4 and 17 fit, while 30 + 13 > 32 stops the third.
    void Crop()
    {
        const int g = p[0], c = p[3], stride = p[1] / 2;
        if (g >= kPortCount || c >= kChannelCount)
            return;
        InputCropRecord &cr = d->InputCrop[g];
        for (int row = 0; row < kRowCount; ++row) {
            const int at = 4 + row * stride;
            if (!Fits(at, 13))
                break;
            const quint8 *r = p + at;
            cr.OnOff[row][c] = r[0] != 0;
            cr.HS[row][c] = ReadLe16(r + 1);
            cr.VS[row][c] = ReadLe16(r + 3);
            cr.HAct[row][c] = ReadLe16(r + 5);
            cr.VAct[row][c] = ReadLe16(r + 7);
            cr.CropE[row][c] = ReadLe16(r + 9);
            cr.CropF[row][c] = ReadLe16(r + 11);
        }
        Emit(Refresh::InputCrop, g, c);
    }

    // Records describe consecutive tiles from p[0]: an enable byte, then one pair of source bytes
    // per member. One refresh covers the whole report.
    void Tiles()
    {
        const int stride = p[1];
        for (int i = 0; i < p[2]; ++i) {
            const int at = 4 + i * stride;
            const int tile = p[0] + i;
            if (!Fits(at, 9) || tile >= kTileCount)
                break;
            const quint8 *r = p + at;
            InputTileRecord &t = d->InputTile[tile];
            t.Enable = r[0];
            for (int m = 0; m < kTileMembers; ++m) {
                t.SrcA[m] = r[1 + 2 * m];
                t.SrcB[m] = r[2 + 2 * m];
            }
        }
        Emit(Refresh::InputTile);
    }

    // Each record names its own port and channel in its first two bytes. Records out of range are
    // skipped, and each stored record emits its own refresh.
    void Edid()
    {
        const int stride = p[1];
        for (int i = 0; i < p[2]; ++i) {
            const int at = 4 + i * stride;
            if (!Fits(at, 12))
                break;
            const quint8 *r = p + at;
            const int g = r[0], c = r[1];
            if (g >= kPortCount || c >= kChannelCount)
                continue;
            InputEdidRecord &e = d->InputEdid[g];
            e.EdidHAct[c] = ReadLe16(r + 2);
            e.EdidVAct[c] = ReadLe16(r + 4);
            e.EdidFps[c] = ReadLe16(r + 6);
            e.EdidHBlank[c] = ReadLe16(r + 8);
            e.EdidVBlank[c] = ReadLe16(r + 10);
            Emit(Refresh::InputEdid, g, c);
        }
    }

    // Nine 16-bit values from byte 4 in wire order, where the horizontal total, sync and back
    // porch come before the vertical ones: byte 10 is HTotal and byte 16 is VTotal. p[0] and p[1]
    // are not read.
    void Resolution()
    {
        OutputData &o = d->M_OutputData;
        o.OutputMode = p[2];
        ResolutionCfg &r = o.ResoCfg;
        r.ResoId = p[3];
        quint16 *fields[] = {&r.HAct, &r.VAct,   &r.Fps,   &r.HTotal, &r.HSync,
                             &r.HBp,  &r.VTotal, &r.VSync, &r.VBp};
        for (int i = 0; i < 9; ++i)
            *fields[i] = U16(4 + 2 * i);
        Emit(Refresh::OutputReso);
    }

    // The window index comes from p[0]. Position and size are 16-bit, and the mosaic values that
    // follow are 32-bit, ending at byte 25.
    void OutputWindow()
    {
        const int i = p[0];
        if (i >= kOutputWindowCount)
            return;
        OutputWindowCfg &w = d->M_OutputData.M_OPDisplayCfg[i];
        w.Id = quint8(i);
        w.OnOff = p[1];
        w.HS = U16(2);
        w.VS = U16(4);
        w.HAct = U16(6);
        w.VAct = U16(8);
        w.MosaicHS = U32(10);
        w.MosaicVS = U32(14);
        w.MosaicHAct = U32(18);
        w.MosaicVAct = U32(22);
        qDebug("id:%d MData->M_OutputData.M_OPDisplayCfg[id] OnOff:%d", i, p[1]);
        Emit(Refresh::OutputWindow, i);
    }

    // Sub-kinds 0xFF and 0 store the same fields; they differ only in the log line.
    void Hdmi()
    {
        if (p[0] != 0xFF && p[0] != 0)
            return;
        HdmiCfgRecord &h = d->M_OutputData.HdmiCfg;
        h.ColorSpace = p[1];
        h.RgbRange = p[2];
        h.ColorDepth = p[3];
        h.HdrOnOff = p[4];
        h.SignalType = p[5];
        h.OutputPort = p[6];
        if (p[0] == 0xFF)
            qDebug("HDROnoff:%d", p[4]);
        Emit(Refresh::OutputHdmiSetting, 0);
    }

    // p[3] picks which one of the four structures is written; the others keep their values. In
    // kind 0, BMain comes from p[1] and bytes 12 to 15 are skipped.
    void LayerRecord(LayerCfg &layer, ZoomCfg &zoom, ChromaCfg &chroma, PictureCfg &picture)
    {
        switch (p[3]) {
        case 0:
            layer.OnOff = p[4];
            layer.TileEnable = p[5];
            layer.TId = p[6];
            layer.GId = p[7];
            layer.AId = p[8];
            layer.LogoOnOff = p[9];
            layer.Alpha = p[10];
            layer.Rotation = p[11];
            layer.HS = U32(16);
            layer.VS = U32(20);
            layer.HAct = U32(24);
            layer.VAct = U32(28);
            layer.BMain = p[1];
            break;
        case 1:
            picture.Brightness = p[4];
            picture.Contrast = p[5];
            picture.Saturation = p[6];
            picture.ColorTempMode = p[9];
            picture.ColorTempR = p[10];
            picture.ColorTempG = p[11];
            picture.ColorTempB = p[12];
            break;
        case 2:
            zoom.OnOff = p[4] != 0;
            zoom.HS = U16(5);
            zoom.VS = U16(7);
            zoom.HAct = U16(9);
            zoom.VAct = U16(11);
            zoom.HRang = U16(13);
            zoom.VRang = U16(15);
            break;
        case 3:
            chroma.OnOff = p[4];
            chroma.MinR = p[5];
            chroma.MaxR = p[6];
            chroma.MinG = p[7];
            chroma.MaxG = p[8];
            chroma.MinB = p[9];
            chroma.MaxB = p[10];
            break;
        default:
            break;
        }
    }

    // p[0] is the working mode, p[1] the group (used only in switch mode) and p[2] the layer.
    // Records for any mode are stored, but a refresh is emitted only when the report's mode is the
    // machine's current SystemWork. In switch mode, picture data refreshes only for group 1.
    void Layer()
    {
        const int mode = p[0], group = p[1], idx = p[2], kind = p[3];
        if (mode == WORKMODE_MOSAIC && idx < kMosaicLayerCount) {
            MosaicLayerSet &s = d->MosaicLayer;
            LayerRecord(s.Layer[idx], s.Zoom[idx], s.Chroma[idx], s.Picture[idx]);
        } else if (mode == WORKMODE_SWITCH && group < kSwitchGroupCount && idx < kSwitchLayerCount) {
            SwitchLayerSet &s = d->SwitchLayer;
            LayerRecord(s.Layer[group][idx], s.Zoom[group][idx], s.Chroma[group][idx], s.Picture[group][idx]);
        } else if (mode == WORKMODE_BACKUP && idx < kBackupLayerCount) {
            BackupLayerSet &s = d->BackupLayer;
            LayerRecord(s.Layer[idx], s.Zoom[idx], s.Chroma[idx], s.Picture[idx]);
        } else {
            return;
        }
        if (mode != d->SystemWork)
            return;
        switch (kind) {
        case 0:
            Emit(Refresh::LayerData, idx);
            break;
        case 1:
            if (mode != WORKMODE_SWITCH || group == 1)
                Emit(Refresh::PictureData, idx);
            break;
        case 2:
            Emit(Refresh::LayerZoomData, idx);
            break;
        case 3:
            Emit(Refresh::LayerChromaKey, idx);
            break;
        default:
            break;
        }
    }

    // The leading bytes 00 11 22 33 mark a duration list with stride p[4] and count p[5], starting
    // at byte 6. Keys that name no working mode are ignored. Any other report is a status carried
    // in p[4].
    void Take()
    {
        if (p[0] == 0x00 && p[1] == 0x11 && p[2] == 0x22 && p[3] == 0x33) {
            const int stride = p[4];
            for (int i = 0; i < p[5]; ++i) {
                const int at = 6 + i * stride;
                if (!Fits(at, 2))
                    break;
                const quint8 key = p[at], value = p[at + 1];
                if (key == WORKMODE_MOSAIC)
                    d->MosaicLayer.DurationTime = value;
                else if (key == WORKMODE_SWITCH)
                    d->SwitchLayer.DurationTime = value;
                else if (key == WORKMODE_BACKUP)
                    d->BackupLayer.DurationTime = value;
            }
            Emit(Refresh::TakeData);
        } else {
            Emit(Refresh::TakeStatus, p[4]);
        }
    }

    // Kinds 0 and 1 share one layout, and only kind 0 also carries the board flag in the last
    // byte. Kind 2 holds two arrays of signed 16-bit voltages, standard from byte 2 and measured
    // from byte 16, so 0xFFFF reads as -1. An unknown kind is dropped.
    void Versions()
    {
        const int kind = p[0];
        if (kind == 0 || kind == 1) {
            VersionRecord &v = d->Version[kind];
            v.VerA = U16(2);
            v.VerB = U16(4);
            // The text field is fixed-size; a NUL ends the text early.
            int length = 0;
            // The text is read from byte 6 for at most kVersionTextLength bytes, stopping at the
            // first NUL.
            while (length < kVersionTextLength && p[6 + length] != 0)
                ++length;
            v.Text = QString::fromLatin1(reinterpret_cast<const char *>(p + 6), length);
            if (kind == 0) {
                d->BoardFlag = p[31];
                qDebug("buff[31]:%d", p[31]);
            }
            Emit(Refresh::MachineVer, kind);
        } else if (kind == 2) {
            for (int i = 0; i < kVoltageCount; ++i) {
                d->StdVoltage[i] = qint16(U16(2 + 2 * i));
                d->Voltage[i] = qint16(U16(16 + 2 * i));
            }
            Emit(Refresh::MachineElectric);
        } else if (kind == 3) {
            d->Version3 = U16(2);
            Emit(Refresh::MachineVer, 3);
        }
    }

    void PresetResult() { Emit(Refresh::PresetOpResult, p[2]); }

    void Heartbeat()
    {
        Emit(Refresh::SyncLock, p[6]);
        Emit(Refresh::HdrStatus, p[7]);
    }

    void FactoryReport()
    {
        if (p[0] == 0)
            Emit(Refresh::ResetFactory, p[1]);
        else if (p[0] == 1)
            Emit(Refresh::TestPattern, (p[1] == 0 && p[2] == 1) ? 2 : p[1], p[3]);
    }

    void InquireEnd()
    {
        // Other inquiry reports carry no end mark and are ignored.
        if (p[2] == kInquireEndMark)
            Emit(Refresh::RequestEnd);
    }

    void VideoFormat() { Emit(Refresh::IpBoardVideoFormat, p[0]); }
};

// Every report the application understands, once. Reports that write a
// record are ignored for a sender that is not listed.
struct ReportHandler {
    // Opcode matched exactly; the first row that matches is the only one used.
    quint16 opcode;
    // When set, the handler needs a record and is skipped for an unknown sender.
    bool writesRecord;
    void (Decoder::*decode)();
};

// Reports that only emit refreshes come first, then those that write the record.
constexpr ReportHandler kReportHandlers[] = {
    {op::PresetResult, false, &Decoder::PresetResult},
    {op::Heartbeat, false, &Decoder::Heartbeat},
    {op::FactoryReport, false, &Decoder::FactoryReport},
    {op::InquireEnd, false, &Decoder::InquireEnd},
    {op::VideoFormatReport, false, &Decoder::VideoFormat},
    {op::AllCfgReport, true, &Decoder::AllConfig},
    {op::PresetFlags, true, &Decoder::PresetFlags},
    {op::LogoReport, true, &Decoder::Logo},
    {op::TaskReport, true, &Decoder::Tasks},
    {op::PortReport, true, &Decoder::Ports},
    {op::SignalReport, true, &Decoder::Signal},
    {op::CropReport, true, &Decoder::Crop},
    {op::TileReport, true, &Decoder::Tiles},
    {op::EdidReport, true, &Decoder::Edid},
    {op::ResoReport, true, &Decoder::Resolution},
    {op::WindowReport, true, &Decoder::OutputWindow},
    {op::HdmiReport, true, &Decoder::Hdmi},
    {op::LayerReport, true, &Decoder::Layer},
    {op::TakeReport, true, &Decoder::Take},
    {op::VersionReport, true, &Decoder::Versions},
};

} // namespace

// An opcode missing from the table gives an empty result with heartbeat false.
DecodeResult DecodeReport(const quint8 *p, quint16 opcode, MachineData *data, bool isCurrent,
                          const MachineData &defaults)
{
    // `current` is forced false without a record, so Emit never runs for an unknown sender.
    Decoder dec{p, data, data != nullptr && isCurrent, defaults, {}};
    for (const ReportHandler &h : kReportHandlers) {
        if (h.opcode != opcode)
            continue;
        // Every report but the video board's counts as a sign of life.
        dec.result.heartbeat = opcode != op::VideoFormatReport;
        // The heartbeat stays set even when a record-writing handler is skipped for lack of a
        // record.
        if (!h.writesRecord || data != nullptr)
            (dec.*h.decode)();
        break;
    }
    return dec.result;
}

} // namespace zq
