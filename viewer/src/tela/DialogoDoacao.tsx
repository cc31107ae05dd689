// The voluntary donation: a static Pix code as QR image and as text.
import { useEffect, useRef, useState } from "react";
import { LINK_PAGAMENTO } from "../ajustes";
import type { Aplicacao } from "../contrato";
import { CODIGO_PIX } from "../doacao/pix";
import { Dialogo } from "./Dialogo";

export const TEMPO_COPIADO_MS = 2000;

async function copiar(texto: string, caixa: HTMLTextAreaElement | null): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(texto);
    return true;
  } catch {
    // Without the clipboard API the selected box is copied the old way.
    if (!caixa) return false;
    caixa.focus();
    caixa.select();
    return document.execCommand?.("copy") ?? false;
  }
}

export function DialogoDoacao({ app, aoFechar }: { app: Aplicacao; aoFechar: () => void }) {
  const [copiado, setCopiado] = useState(false);
  const caixaRef = useRef<HTMLTextAreaElement>(null);
  const temporizador = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // A click focuses and selects the box; its mouse-up must not undo that.
  const recemFocada = useRef(false);
  // In a browser the core, which draws the QR, may not have loaded yet: the
  // image comes once it has.
  const [qr, setQr] = useState(() => app.nucleo.qrDataUrl(CODIGO_PIX, 168));
  const semQr = qr === "";
  useEffect(() => {
    if (!semQr) return;
    let aberto = true;
    void app.nucleoCarregado().then(() => {
      if (aberto) setQr(app.nucleo.qrDataUrl(CODIGO_PIX, 168));
    });
    return () => {
      aberto = false;
    };
  }, [app, semQr]);

  useEffect(() => () => clearTimeout(temporizador.current), []);

  const aoCopiar = async () => {
    if (!(await copiar(CODIGO_PIX, caixaRef.current))) return;
    clearTimeout(temporizador.current);
    setCopiado(true);
    temporizador.current = setTimeout(() => setCopiado(false), TEMPO_COPIADO_MS);
  };

  return (
    <Dialogo classe="doacao" rotulo="Apoiar o Dorvane" aoFechar={aoFechar}>
      <h2 className="sobre-titulo">Apoie o Dorvane</h2>
      <p className="doacao-texto">
        O app é gratuito e roda 100% no seu {app.ponte.emDesktop ? "computador" : "navegador"}. Se ele te ajudou, uma
        doação via Pix de <b>R$ 1</b> ajuda a manter o projeto — totalmente opcional.
      </p>
      {qr && (
        <div className="doacao-qr">
          <img className="qrcode" src={qr} width={168} height={168} alt="QR Code" />
        </div>
      )}
      <p className="doacao-sub">Pix · R$ 1,00 · via Mercado Pago</p>
      <button type="button" className="btn doacao-copiar" onClick={() => void aoCopiar()}>
        {copiado ? "Código copiado ✓" : "Copiar código Pix"}
      </button>
      <textarea
        ref={caixaRef}
        className="doacao-codigo"
        aria-label="Código Pix copia e cola"
        readOnly
        rows={3}
        value={CODIGO_PIX}
        onFocus={(e) => {
          e.currentTarget.select();
          recemFocada.current = true;
        }}
        onMouseUp={(e) => {
          if (recemFocada.current) e.preventDefault();
          recemFocada.current = false;
        }}
      />
      <a
        className="doacao-outras"
        href={LINK_PAGAMENTO}
        onClick={(e) => {
          e.preventDefault();
          app.ponte.abrirLink(LINK_PAGAMENTO);
        }}
      >
        Outras formas de pagar (cartão, saldo)
      </a>
    </Dialogo>
  );
}
