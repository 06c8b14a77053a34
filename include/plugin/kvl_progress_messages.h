/* Messages an audio plug-in sends (never posts) to the host's progress
 * window during ProbeAt. The result comes back as the message result. */
#ifndef KVL_PROGRESS_MESSAGES_H
#define KVL_PROGRESS_MESSAGES_H

#define KVL_WM_USER 0x400
#define KVL_PM_QUERY_SKIP (KVL_WM_USER + 1)      /* -> skip flag */
#define KVL_PM_QUERY_CANCEL (KVL_WM_USER + 2)    /* -> cancel flag */
#define KVL_PM_ITEM_PROGRESS (KVL_WM_USER + 3)   /* wParam done, lParam total */
#define KVL_PM_HANDLE_PROGRESS (KVL_WM_USER + 4) /* lParam ResourceHandle* */
#define KVL_PM_FILE_TEXT (KVL_WM_USER + 5)       /* lParam text: first status line */
#define KVL_PM_STEP_TEXT (KVL_WM_USER + 6)       /* lParam text: second status line */
#define KVL_PM_RUN_PROGRESS (KVL_WM_USER + 7)    /* wParam done, lParam total */
#define KVL_PM_RUN_TEXT (KVL_WM_USER + 8)        /* lParam text: top line */

#endif
