// The donation's static Pix payment code: an EMV merchant-presented QR
// payload, a run of ID-length-value fields closed by a CRC-16.
import { PIX } from "../ajustes";

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF, no reflection), the
// check the BR Code closes with, over the UTF-8 bytes of `texto`.
export function crc16(texto: string): number {
  let crc = 0xffff;
  for (const byte of new TextEncoder().encode(texto)) {
    crc ^= byte << 8;
    for (let i = 0; i < 8; i++) crc = crc & 0x8000 ? ((crc << 1) ^ 0x1021) & 0xffff : (crc << 1) & 0xffff;
  }
  return crc;
}

function campo(id: string, valor: string): string {
  if (valor.length > 99) throw new RangeError(`campo ${id} longo demais`);
  return id + String(valor.length).padStart(2, "0") + valor;
}

export interface CamposPix {
  chave: string;
  descricao: string;
  valor: string;
  nome: string;
  cidade: string;
  txid: string;
}

export function montarBrCode(c: CamposPix): string {
  const semCrc =
    campo("00", "01") +
    campo("26", campo("00", "br.gov.bcb.pix") + campo("01", c.chave) + campo("02", c.descricao)) +
    campo("52", "0000") +
    campo("53", "986") +
    campo("54", c.valor) +
    campo("58", "BR") +
    campo("59", c.nome) +
    campo("60", c.cidade) +
    campo("62", campo("05", c.txid)) +
    "6304";
  return semCrc + crc16(semCrc).toString(16).toUpperCase().padStart(4, "0");
}

export const CODIGO_PIX = montarBrCode(PIX);
